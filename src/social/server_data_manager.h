// The device's copy of the friends' and the player's progress, "ServerDeatils.dat": for each known id the last
// unlocked level, which only rises, the best score of each level, and a block of power counters. The social core
// registers the player and the friends here, the level-complete screen records each win, and the friends' lists can
// be filled again from it. A file that cannot be read is seeded again.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/run_state.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace puffmere {

// One friend's result from the legacy friend-data server.
struct StoreUserData {
    std::string key;    // the user's id
    std::string value;  // the user's last unlocked level
    std::string score;
    int level = -1;  // -1 when the reply does not give it
};
using StoreUserDataHandler = std::function<void(std::optional<std::vector<StoreUserData>>)>;

class ServerDataManager {
public:
    static ServerDataManager& Instance() {
        static engine::PerRun<ServerDataManager> instance;
        return *instance;
    }

    ServerDataManager();
    ~ServerDataManager();

    // The levels whose friends' scores have been fetched in this run, and those being asked for now (once for each
    // fetch on its way).
    std::vector<int> lstFetchedLevelNo;
    std::vector<int> askingLevels;
    bool isAsking(int level) const { return std::ranges::find(askingLevels, level) != askingLevels.end(); }
    // The handler of the last legacy friend-score request.
    StoreUserDataHandler FriendLastUnlockLevelCallBack;
    // Which road the social core takes to friends' data: the legacy server's, and its request for a list of levels.
    // Like everything here they are the run's, and start over with the next player's.
    bool isServerAvaiable = true;
    bool isAlternateLevels = true;
    // Set once the legacy full-data reply has been merged.
    bool isAllDataFetch = false;
    // Raised by the legacy full-data reply, with whether it was merged.
    static inline engine::Event<bool> OnChangeServerDatails;

    bool CommitServerData() const;
    static bool isInternetAvailable();

    void Check_ServerUserId(const std::string& userId, const std::string& userName = {});
    void Update_ServerUserId(const std::string& userId, const std::string& userName);
    void Update_LastUnlockLevel(const std::string& userId, int level);
    void Check_ServerUserLevel(const std::string& userId, int level, int score);
    int Fetch_LastUnlockLevel(const std::string& userId) const;
    // A completed level of the player, in the store and in the social core's lists.
    void SetUserLevelDataToXML(int level, int score);
    void GetUserFriendDataFromLocal(std::span<const std::string> facebookIds);
    void Update_ServerUserLevel(const std::string& userId, std::span<const int> levels, std::span<const int> scores);
    int Get_Power_Count(std::string_view power) const;
    void Set_Power_Count(std::string_view power, int count, bool flag);
    std::vector<int> Fetch_FriendData(std::span<const std::string> userIds) const;
    std::vector<int> Fetch_LevelWiseFriendData(std::span<const std::string> userIds, int level) const;

    // The legacy friend-data server's entries, of which the game as configured sends nothing (see the .cpp).
    void GetLevelData(std::span<const std::string> facebookIds, std::span<const std::string> levels,
                      StoreUserDataHandler done);
    void GetLevelData(std::span<const std::string> facebookIds, int level, StoreUserDataHandler done);
    void UpdateLevelData(const std::string& userId, int level, int score) const;
    void UpdateUserCurrentTime(int level) const;
    void UpdateCoins(const std::string& userId, int coins) const;
    void UpdateAllLevelData(const std::string& userId, std::span<const int> levels, std::span<const int> scores,
                            int coins) const;
    void GetUserAllLevelData(const std::string& userId) const;
    void StartLevelTimer(int level) const;
    // Merges the player's results from the legacy full-data reply into the social core's lists and the store.
    void UpdateUserCurrentlyResult(const std::optional<std::string>& reply, const std::string& userId);

private:
    void Parse_DataFiles();
    // By the writer, away from the frame.
    void commitSoon() const;
    // Each says whether it changed the store, which the caller then saves.
    bool addUser(const std::string& userId, const std::string& userName);
    bool raiseLastLevel(const std::string& userId, int level);
    bool raiseLevelScore(const std::string& userId, int level, int score);
    pugi::xml_node user(std::string_view userId) const;
    pugi::xml_node powers(std::string_view userId) const;

    std::unique_ptr<pugi::xml_document> document_;
};

// The legacy friend-data server's requests, one form post each to its script, which nothing in the game sends.
namespace legacy {
void sendLevelScore(const std::string& userId, int level, int score);
void sendCoins(const std::string& userId, int coins);
void sendLevelScores(const std::string& userId, std::span<const int> levels, std::span<const int> scores, int coins);
void sendLevelTime(const std::string& userId, int level);
void sendLevelStartTime(int level);
// Each answers once: with the friends' results, or with nothing after a failure or 10 s of silence.
void askFriendScores(std::span<const std::string> facebookIds, int level, StoreUserDataHandler done);
void askFriendScores(std::span<const std::string> facebookIds, std::span<const int> levels, StoreUserDataHandler done);
// Merges the answer, or nothing under the id "11", into the player's results.
void askAllLevelData(const std::string& userId);
}  // namespace legacy

// What the legacy friend-score scripts answer, as results; nothing when the reply is no XML.
std::optional<std::vector<StoreUserData>> readStoreUserData(std::string_view reply, bool withLevels);

}  // namespace puffmere
