#include "tournaments/level/event_run.h"

#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"

namespace puffmere::event_run {
namespace {

bool isRunOfFive() { return TournamentManager::Instance().isActive(TournamentTypes::Level_5); }

}  // namespace

Title levelTitle(int eventLevel) {
    if (!isRunOfFive()) return {"txt_level", eventLevel};
    const int left = levelTournament().CurrentTournamentDetails.totalLevels - eventLevel + 1;
    return {left >= 2 ? "txtEvent_LevelLeft_2" : "txtEvent_LevelLeft", left};
}

ScreenName boostScreen() { return isRunOfFive() ? ScreenName::level_5_boost : ScreenName::level_10_boost; }

std::string_view boostVideoLocation() { return isRunOfFive() ? "boost_levelevent_5" : "boost_levelevent_10"; }

void levelStarted(int eventLevel) {
    LevelTournamentManager& manager = levelTournament();
    if (manager.CurrentTournamentDetails.tournamentType == TournamentTypes::Level_5)
        manager.SetLevelStatus(eventLevel, false);
}

}  // namespace puffmere::event_run
