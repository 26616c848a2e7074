/*
 * Answers the screens' questions afresh on each call from the tournament's current state, nearly
 * all through the one test for a run of five. Two functions also write: boostScreenOpened stores a
 * preference, and levelStarted sets a level's status in the manager.
 */
#include "tournaments/level/event_run.h"

#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "prelude/parse.h"
#include "tournaments/countdowns.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"

namespace puffmere::event_run {
namespace {

// False is taken as a run of ten by the callers, even when no level tournament is active.
bool isRunOfFive() { return TournamentManager::Instance().isActive(TournamentTypes::Level_5); }

// The level, ";" and whether boosters were taken into it; the booster screen of the map's levels keeps its own
// levels in the same key.
const StringPref BoostDetailsForLevel{"BoostDetailsForLevel"};

}  // namespace

Title levelTitle(int eventLevel) {
    if (!isRunOfFive()) return {"txt_level", eventLevel};
    // The level about to be played counts as left: in a run of five, level 4 gives 5 - 4 + 1 = 2
    // and level 5 gives 1, which takes the singular text.
    const int left = levelTournament().CurrentTournamentDetails.totalLevels - eventLevel + 1;
    return {left >= 2 ? "txtEvent_LevelLeft_2" : "txtEvent_LevelLeft", left, true};
}

ScreenName boostScreen() { return isRunOfFive() ? ScreenName::level_5_boost : ScreenName::level_10_boost; }

std::string_view boostVideoLocation() { return isRunOfFive() ? "boost_levelevent_5" : "boost_levelevent_10"; }

void boostScreenOpened(int eventLevel) {
    const int newest = profile().Event_LastUnlokedLevel;
    const std::vector<std::string> stored = split(BoostDetailsForLevel.get(), ';');
    // Leaves an entry such as "7;1" alone, which would otherwise be reset to "7;0". Text without a
    // number reads as -1 and is replaced.
    if (!stored.empty() && TryParseInt(stored.front(), -1) == newest) return;
    // Opening an older level leaves the key as it was.
    if (eventLevel == newest) BoostDetailsForLevel.set(fmt::format("{};0", eventLevel));
}

ScreenName rescueScreen() { return isRunOfFive() ? ScreenName::level_5_rescue : ScreenName::level_10_rescue; }

std::string rescueReport() {
    return fmt::format("{}{}", isRunOfFive() ? "_level5" : "_level10",
                       tournamentTimer().TournamentRemainingTime > 0 ? "_blast" : "");
}

std::string loadingPicture() { return GetCurrentRunningSpecialTheme(); }

void levelStarted(int eventLevel) {
    LevelTournamentManager& manager = levelTournament();
    // A run of ten sets no status here.
    if (manager.CurrentTournamentDetails.tournamentType == TournamentTypes::Level_5)
        manager.SetLevelStatus(eventLevel, false);
}

}  // namespace puffmere::event_run
