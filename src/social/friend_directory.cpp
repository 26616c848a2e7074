/*
 * Keeps the scores in a flat vector in order of arrival, with places_ mapping player and level to
 * an index in it. Lookups go through the map and rankings walk the vector. Whatever erases entries
 * or changes their ids has to rebuild the map, or lookups would land on the wrong entry.
 */
#include "social/friend_directory.h"

#include <algorithm>

namespace puffmere {

PlayingFriendsLevelData* LevelScores::entry(std::string_view id, int level) {
    const auto player = places_.find(id);
    if (player == places_.end()) return nullptr;
    const auto place = player->second.find(level);
    // The pointer goes stale as soon as an entry is added or erased, so use it at once.
    return place == player->second.end() ? nullptr : &entries_[place->second];
}

void LevelScores::add(const std::string& id, int level, int score) {
    // The size before the push is the index the new entry will get, so this line must come first.
    places_[id].emplace(level, entries_.size());
    entries_.push_back({id, level, score});
}

void LevelScores::placeAll() {
    places_.clear();
    for (size_t index = 0; index < entries_.size(); ++index)
        places_[entries_[index].id].emplace(entries_[index].level, index);
}

const PlayingFriendsLevelData* LevelScores::find(std::string_view id, int level) const {
    return const_cast<LevelScores*>(this)->entry(id, level);
}

void LevelScores::raise(const std::string& id, int level, int score) {
    if (PlayingFriendsLevelData* known = entry(id, level))
        known->score = std::max(known->score, score);
    else
        add(id, level, score);
}

void LevelScores::set(const std::string& id, int level, int score) {
    if (PlayingFriendsLevelData* known = entry(id, level))
        known->score = score;
    else
        add(id, level, score);
}

void LevelScores::remove(std::string_view id, int level) {
    // Erasing shifts all later entries down, so the map is rebuilt, but only if something went.
    if (std::erase_if(entries_, [&](const PlayingFriendsLevelData& e) { return e.id == id && e.level == level; }))
        placeAll();
}

std::vector<PlayingFriendsLevelData> LevelScores::onLevel(int level) const {
    std::vector<PlayingFriendsLevelData> found;
    for (const PlayingFriendsLevelData& e : entries_)
        if (e.level == level) found.push_back(e);
    return found;
}

void LevelScores::adoptGuest(const std::string& meId, bool meHadRow) {
    if (meId == guestId) return;
    if (!meHadRow) {
        // The guest was the player all along.
        for (PlayingFriendsLevelData& e : entries_)
            if (e.id == guestId && !entry(meId, e.level)) {
                // Only levels where the player has no entry are taken over; on the others the
                // guest's entry stays, even a higher one.
                e.id = meId;
                places_[meId].emplace(e.level, static_cast<size_t>(&e - entries_.data()));
            }
        placeAll();
        return;
    }
    std::vector<size_t> taken;
    for (size_t index = 0; index < entries_.size(); ++index) {
        const PlayingFriendsLevelData& guest = entries_[index];
        if (guest.id != guestId) continue;
        PlayingFriendsLevelData* mine = entry(meId, guest.level);
        // With guest 500 against 300 the player gets 500 and the guest's entry goes; with 200
        // against 300, or no entry of the player's, nothing changes.
        if (mine && guest.score > mine->score) {
            mine->score = guest.score;
            taken.push_back(index);
        }
    }
    // Erasing from the back keeps the smaller indices still to come valid.
    for (auto index = taken.rbegin(); index != taken.rend(); ++index)
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*index));
    if (!taken.empty()) placeAll();
}

}  // namespace puffmere
