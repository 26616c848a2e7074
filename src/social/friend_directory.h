// The friends who play, the player's own row among them, the friends who could be invited, and everyone's best
// score on each level. Rows are found by their id: a row's place in the list is only the order in which friends
// are shown.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/social_side.h"

namespace puffmere {

// A friend who plays the game, or the player.
struct ServerFriendsData {
    std::string id;
    std::string name;
    // The friend's id in the cloud, once their progress has been read.
    std::string uniqueId = {};
    // The sprite of the friend's picture, once it has loaded.
    std::string SpritePhoto = {};
    bool isImageLoaded = false;
    int LastUnlockLevel = 0;
    // Whether a request of each kind may be sent to this friend now; see friend_requests.h.
    bool canSendLife = false;
    bool canAskForLife = false;
    bool canSendMove = false;
    bool canAskMove = false;
};

// A friend who does not play yet.
struct InviteFriendsData {
    std::string id;
    std::string name;
    std::string SpritePhoto = {};
    bool isImageLoaded = false;
};

// One player's best score on one level.
struct PlayingFriendsLevelData {
    std::string id;
    int level = 0;
    int score = 0;
};

// Rows in the order they came; one row for each id.
template <class Row>
class RowsById {
public:
    Row* find(std::string_view id) {
        const auto found = std::ranges::find(rows_, id, &Row::id);
        return found == rows_.end() ? nullptr : &*found;
    }
    const Row* find(std::string_view id) const { return const_cast<RowsById*>(this)->find(id); }
    bool contains(std::string_view id) const { return find(id) != nullptr; }
    // The row of that id, which is added at the end when there is none.
    Row& add(Row row) {
        if (Row* known = find(row.id)) return *known;
        return rows_.emplace_back(std::move(row));
    }
    void clear() { rows_.clear(); }
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    auto begin() { return rows_.begin(); }
    auto end() { return rows_.end(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }
    const Row& operator[](size_t index) const { return rows_[index]; }
    Row& operator[](size_t index) { return rows_[index]; }
    // A row taking another's id; the other, if any, goes.
    void rename(std::string_view from, const std::string& to) {
        if (Row* row = find(from)) {
            std::erase_if(rows_, [&](const Row& other) { return other.id == to && &other != row; });
            find(from)->id = to;
        }
    }

protected:
    std::vector<Row> rows_;
};

using FriendDirectory = RowsById<ServerFriendsData>;
using InviteDirectory = RowsById<InviteFriendsData>;

// The best known score of each player on each level, in the order the entries came: a ranking of equal scores keeps
// that order.
class LevelScores {
public:
    const PlayingFriendsLevelData* find(std::string_view id, int level) const;
    // Raises the entry of (id, level) to the score, adding it when there is none.
    void raise(const std::string& id, int level, int score);
    // Sets it, whether higher or not.
    void set(const std::string& id, int level, int score);
    void remove(std::string_view id, int level);
    // The entries of one level, in the order they came.
    std::vector<PlayingFriendsLevelData> onLevel(int level) const;
    // Moves the guest's entries to the player: a higher guest score is taken, the rest stay the guest's.
    void adoptGuest(const std::string& meId, bool meHadRow);
    void clear() {
        entries_.clear();
        places_.clear();
    }
    size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    PlayingFriendsLevelData* entry(std::string_view id, int level);
    void add(const std::string& id, int level, int score);
    // After entries went or changed their ids.
    void placeAll();
    std::vector<PlayingFriendsLevelData> entries_;
    // Where each player's entry of each level stands in entries_: a veteran's own scores run to thousands, and each is
    // looked up as it is set.
    std::map<std::string, std::map<int, size_t>, std::less<>> places_;
};

}  // namespace puffmere
