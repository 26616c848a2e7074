// The tournaments' side of what the cloud asks of them, which lies below them.
#include "backend/tournament_side.h"
#include "core/level_track.h"
#include "tournaments/countdowns.h"
#include "tournaments/score_tournament.h"
#include "tournaments/tournament_check.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

std::string runningName() {
    if (const std::string theme = GetCurrentRunningSpecialTheme(); !theme.empty()) {
        const int repeat = TournamentManager::Instance().RepeatModeCount;
        return repeat < 1 ? theme : theme + "_Repeat_" + std::to_string(repeat);
    }
    if (blastTournament().isTournamentStarted && tournamentTimer().TournamentRemainingTime > 0) return "Blast";
    if (starTournament().isTournamentStarted && starTournamentTimer().TournamentRemainingTime > 0) return "Star";
    return {};
}

const bool filledIn = [] {
    TournamentSide& side = tournamentSide();
    side.checkForTournaments = [] { CheckForTournaments(); };
    side.runningName = runningName;
    side.resetScoreTournaments = [] {
        // A reward won under the old id is kept as a claim on its row, which the device's progress is still owed.
        for (const League league : leagues) {
            scoreTournament(league).keepDueReward();
            scoreTournament(league).ResetTournamentData();
        }
    };
    return true;
}();

}  // namespace
}  // namespace puffmere
