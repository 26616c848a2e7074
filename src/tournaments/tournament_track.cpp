// The level tournaments' side of the event track, which the application's core below them asks for.
#include "core/level_track.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

const bool filledIn = [] {
    TournamentTrack& track = tournamentTrack();
    track.isRunning = [] { return TournamentManager::Instance().IsTournamentLevelRunning; };
    track.runningName = [] { return TournamentManager::Instance().GetCurrentRunningLevelTournamentName(); };
    track.levelCount = [] { return LevelTournamentManager::Instance().CurrentTournamentDetails.totalLevels; };
    track.restartRun = [] { LevelTournamentManager::Instance().CurrentLevelProgress = 1; };
    track.leave = [] { TournamentManager::Instance().IsTournamentLevelRunning = false; };
    return true;
}();

}  // namespace
}  // namespace puffmere
