/*
 * Keeps the level tournaments' choice of slot and their repeat count in step with the preferences.
 * GetNewLevelSlotId gathers the stored history, lets the free function of the same name choose,
 * and writes back what the choice changes. The repeat count lives in one preference text, which
 * GetCurrentLTRepeatMode reads and SetLTRepeatModeStatus advances.
 */
#include "tournaments/tournament_manager.h"

#include "backend/data_base_manager.h"
#include "backend/tournament_counters.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "prelude/parse.h"
#include "tournaments/level/level_tournament_keys.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/slot_table.h"

namespace puffmere {
namespace {

// A missing file and a text without bands end the same way: a warning and an empty table, from
// which no slot can be chosen.
TournamentLevelsManager readSlotTable() {
    TournamentLevelsManager table;
    if (const std::optional<std::string> text = engine::readFile(engine::contentFolder() / "data/TournamentSlots.xml"))
        table.lstAllSlots = parseSlotTable(*text);
    if (table.lstAllSlots.empty()) engine::logWarning("The level tournaments' slot table cannot be read");
    return table;
}

}  // namespace

const TournamentLevelsManager& tournamentLevelSlots() {
    static engine::PerRun<TournamentLevelsManager> table{readSlotTable};
    return *table;
}

// The key is the item's place in the text, counted from 1, and not the number before the "_": "4_7
// : x : 2_5" gives {1: 7, 3: 5}. The index moves on for an unreadable item too, so later items
// keep their places.
std::map<int, int> parseRandomLevels(std::string_view text) {
    std::map<int, int> levels;
    int index = 0;
    for (const std::string& item : split(text, ':')) {
        ++index;
        const std::vector<std::string> pair = split(trim(item), '_');
        if (pair.size() == 2)
            if (const std::optional<int> level = parseInt(pair[1]); level && *level >= 1) levels[index] = *level;
    }
    return levels;
}

TournamentTypes TournamentManager::GetCurrentLevelTournament() const {
    for (const TournamentTypes type : {TournamentTypes::Level_5, TournamentTypes::Level_10})
        if (isActive(type)) return type;
    return TournamentTypes::None;
}

// The manager holds the details of one tournament at a time, so the kind must be active before
// those rewards are given as its own.
RewardList TournamentManager::GetTournamentRewards(TournamentTypes type) const {
    if (levelsOf(type) == 0 || !isActive(type)) return {};
    return LevelTournamentManager::Instance().CurrentTournamentDetails.rewards;
}

// The text is the end time and the number joined by "-". Taking the last part keeps this right
// when the end time holds a "-" itself.
int TournamentManager::GetCurrentLTRepeatMode() {
    const std::vector<std::string> parts = split(prefs::LevelTournament_RepeatModeStatus.get(), '-');
    RepeatModeCount = parts.size() < 2 ? 0 : std::max(0, TryParseInt(parts.back()));
    return RepeatModeCount;
}

// With 1 stored, this stores the end time with "-2" and counts under a name such as
// "Level_5_Repeat_2". At maxRepeats nothing is written.
void TournamentManager::SetLTRepeatModeStatus() {
    const int taken = GetCurrentLTRepeatMode();
    if (taken >= level_tournament::maxRepeats) return;
    const int next = taken + 1;
    prefs::LevelTournament_RepeatModeStatus.set(fmt::format("{}-{}", prefs::LevelTournamentEndTime.get(), next));
    UpdateUserTournamentCount(fmt::format("{}_Repeat_{}", GetCurrentRunningLevelTournamentName(), next));
    RepeatModeCount = next;
}

void TournamentManager::StartRepeatModeTimer() {
    engine::logDebug("The level tournament's repeat is looked at");
    LevelTournamentManager::Instance().InitLevelTournament_Repeat();
}

std::optional<std::string> TournamentManager::GetNewLevelSlotId(TournamentTypes type) {
    const std::vector<TournamentLevelSlots>& table = TournamentLevelSlotDetails.lstAllSlots;
    const std::string name(tournamentName(type));
    SlotHistory stored;
    const auto read = [&](const std::string& key) {
        if (const engine::StringPref pref{key}; pref.exists()) stored[key] = pref.get();
    };
    read("lastplayed_" + name);
    if (engine::IntPref("firstTimeUser_" + name).exists()) stored["firstTimeUser_" + name] = "1";
    for (const TournamentLevelSlots& band : table) {
        read(fmt::format("Slot_{}_{}", name, band.seqId));
        read(fmt::format("usedSlots_{}_{}", name, band.seqId));
    }

    // Cleared before the choice, so that a failed choice or one without random levels does not
    // keep the last tournament's map.
    RandomlevelDetails.clear();
    const auto draw = [](int from, int to) { return engine::rng().range(from, to); };
    const std::optional<SlotChoice> choice =
        puffmere::GetNewLevelSlotId(table, type, profile().LastUnlockedLevel, levelWorld().TOTAL_LEVELS, stored, draw);
    if (!choice) return std::nullopt;
    // A replay returns before the writes below, so the stored history stays as it was.
    if (choice->replay) return choice->slot;

    if (choice->firstTime) engine::IntPref("firstTimeUser_" + name).set(1);
    if (!choice->rotationKey.empty()) engine::StringPref(choice->rotationKey).set(choice->rotationValue);
    if (!choice->RandomlevelDetails.empty()) {
        RandomlevelDetails = choice->RandomlevelDetails;
        prefs::levelTournament_randomlevels.set(choice->randomLevelsText);
    }
    engine::StringPref("lastplayed_" + name).set(choice->slot);
    return choice->slot;
}

}  // namespace puffmere
