// Which slot of the built-in table a new level tournament plays: a band by the player's progress, the band's slots
// in turn, and once they are used up the same slots again with the levels in a new random order that starts easy.
// A plain rule over the table and the stored history; the caller stores what the choice says to store.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "save/tournament_types.h"

namespace puffmere {

enum class LevelDifficulty {
    Easy = 1,
    EasyMedium = 2,
    Medium = 3,
    MediumPlus = 4,
    Hard = 5,
    Special = 6,
    NotDefined = 7
};

struct LevelDifficultiesData {
    // The level numbers that the entry covers.
    std::string Levels;
    LevelDifficulty levelDifficulty = LevelDifficulty::NotDefined;
};

// One loading tip, and the levels that it serves.
struct LoadingTipDetails {
    std::string Levels;
    int TipId = 0;
};

// One slot of the table.
struct LevelSlotsDetails {
    int slotId = 0;
    std::string slotName;
    TournamentTypes tournamentType = TournamentTypes::None;
    int totalLevels = 0;
    std::vector<LevelDifficultiesData> lstLevelDifficulties;
    std::vector<LoadingTipDetails> lstLoadingHintDetails;
};

// A band of the slot table: the players whose last unlocked level lies in its range, and its slots.
struct TournamentLevelSlots {
    int seqId = 0;
    int userProgress_Min = 0;
    int userProgress_Max = 0;
    std::vector<LevelSlotsDetails> lstSlotDetails;
};

// The built-in slot table: its bands, in table order.
struct TournamentLevelsManager {
    std::vector<TournamentLevelSlots> lstAllSlots;
};

// The stored entries that the choice reads, by preference key.
using SlotHistory = std::map<std::string, std::string>;

struct SlotChoice {
    // The band's number, "_" and the slot's id.
    std::string slot;
    // The unfinished slot of last time, played again: nothing is stored.
    bool replay = false;
    // The player's first tournament of the kind: "firstTimeUser_" + kind is to be set.
    bool firstTime = false;
    // The rotation key of the band and its new value.
    std::string rotationKey;
    std::string rotationValue;
    // The random order, event level (from 1) to the slot's level; empty in the normal rotation.
    std::map<int, int> RandomlevelDetails;
    // The order as stored under "levelTournament_randomlevels".
    std::string randomLevelsText;
};

// Uniform in [from, to).
using SlotDraw = std::function<int(int from, int to)>;

// None when the table has no band or the chosen band no slot of the kind.
std::optional<SlotChoice> GetNewLevelSlotId(std::span<const TournamentLevelSlots> table, TournamentTypes kind,
                                            int lastUnlockedLevel, int totalLevels, const SlotHistory& stored,
                                            const SlotDraw& draw);

// The slot that a held tournament plays: its own while the table has it. One that the table lacks (stored by another
// version of the game, or brought from another device) gives way to the first slot of the kind in its band, or in the
// band of the player's progress when the table has no such band, so that the run plays documents that ship.
std::string slotToPlay(std::span<const TournamentLevelSlots> table, TournamentTypes kind, const std::string& held,
                       int lastUnlockedLevel, int totalLevels);

// Shuffles in place, every order equally likely, and returns the list.
template <class Element>
std::vector<Element>& ShuffleGenericList(std::vector<Element>& list, const SlotDraw& draw) {
    const int count = static_cast<int>(list.size());
    for (int n = count - 1; n >= 0; --n)
        std::swap(list[static_cast<size_t>(n)], list[static_cast<size_t>(draw(n, count))]);
    return list;
}

}  // namespace puffmere
