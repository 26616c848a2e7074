// How far the player's friends have come, from the cloud: each friend's last unlocked level and cloud id, read from
// the friend's profile rows, and the friends' best scores on one level. Both write into the social core's lists
// (FacebookHelper::lstServerFriendData and lstPlayingFriendLevelData), which the map and the leaderboards draw, and
// say when a fetch is whole. Every fetch counts its own answers, so two fetches never mix. Both run over the maker's
// table proxy too (see level_sync.h), where a friend's rows are one answer.
#pragma once

#include <string>

#include "backend/records/cloud_road.h"
#include "engine/core/event.h"
#include "platform/table_store.h"

namespace puffmere {

// One profile row of a friend, as the choice of the friend's profile reads it.
struct FriendsAllData {
    std::string FB_Id;
    std::string Unique_Id;
    int LastUnlockedLevel = 0;
    int Gold = 0;
};
FriendsAllData FillFriendsLastUnlockedLevels(const Item& item);

// One friend's result on one level.
struct FriendsLevelData {
    std::string Unique_Id;
    std::string FB_Id;
    int LevelNo = 0;
    int LevelScore = 0;
};
FriendsLevelData readFriendsLevelData(const Item& item);

// The friends' last unlocked levels have been written into their rows.
inline engine::Event<> OnFriendsLastUnlockedLevelFetched;

// Asks for every friend's profile rows at once and keeps, for each friend, the one furthest on (then the richest):
// its level and cloud id go into the friend's entry. OnFriendsLastUnlockedLevelFetched comes once
// all friends have answered; over the maker's proxy, a friend with no profile row is no answer.
void GetFriendsLastUnlockedLevels(CloudRoad road = gameRoad());
// The choice among one friend's rows: furthest on first, then most coins, then the order they came in.
void AfterFriendLastUnlockedLevelFatched(std::vector<FriendsAllData> rows);

// Asks for the level's row of every friend who has reached it and has a cloud id, merges each score into the
// friends' level results (the higher stays), marks the level as fetched once all have answered, and has the
// leaderboard drawn anew. With nobody to ask, the leaderboard is drawn at once.
void GetUserFriendsLevelsScore(int levelNo, CloudRoad road = gameRoad());
// Merges one row: a score of 0 or less changes nothing; the friend is found by the row's cloud id.
void FillFriendsLevelsData(const FriendsLevelData& row);

// Copies the player's own progress into the friends' lists: the player's level, and one entry a level record.
void FillUserLocalLevels();

}  // namespace puffmere
