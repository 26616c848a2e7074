// The tournaments' side of a level, which the board below them asks for.
#include "board/online_play.h"
#include "tournaments/countdowns.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/score_tournament.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/trophy/trophy_streak.h"

namespace puffmere {
namespace {

// The initializer fills the board's table of functions while the program's static objects are set
// up, and the bool exists only to make that happen. The lambdas capture nothing and look the
// managers up at each call, so no manager has to exist yet, and the board needs no include of the
// tournaments.
const bool filledIn = [] {
    OnlinePlay& play = onlinePlay();
    play.partId = [] { return LevelTournamentManager::Instance().currentPartId; };
    play.slotId = [] { return LevelTournamentManager::Instance().currentSlotId; };
    play.runKind = [] { return LevelTournamentManager::Instance().CurrentTournamentDetails.tournamentType; };
    play.isActive = [](TournamentTypes type) { return TournamentManager::Instance().isActive(type); };
    play.levelProgress = [] { return LevelTournamentManager::Instance().CurrentLevelProgress; };
    play.setLevelProgress = [](int progress) { LevelTournamentManager::Instance().CurrentLevelProgress = progress; };
    play.SetLevelStatus = [](int level, bool completed) {
        LevelTournamentManager::Instance().SetLevelStatus(level, completed);
    };
    // A level without a drawn replacement stands for itself: with {3: 57} stored, level 3 gives 57
    // and level 4 gives 4. The lookup uses find, since operator[] would add an entry.
    play.drawnLevel = [](int level) {
        const std::map<int, int>& drawn = TournamentManager::Instance().RandomlevelDetails;
        const auto found = drawn.find(level);
        return found == drawn.end() ? level : found->second;
    };
    play.isRepeatMode = [] { return TournamentManager::Instance().isRepeatMode; };

    // Asking for a league creates its tournament component if there is none yet, so these calls
    // must wait until objects can be created.
    play.isTournamentStarted = [](League league) { return scoreTournament(league).isTournamentStarted; };
    play.remainingTime = [](League league) { return remainingTimeOf(league); };
    play.totalScore = [](League league) { return scoreTournament(league).TournamentTotalScore; };
    play.userRank = [](League league) { return scoreTournament(league).UserRank; };
    play.addLevelPoints = [](League league, double points) { scoreTournament(league).addLevelPoints(points); };
    play.IncreamentTournamentScore = [](League league, double points) {
        scoreTournament(league).IncreamentTournamentScore(points);
    };

    play.countsForTrophy = countsForTrophy;
    play.SetTrophyLevelSatus = SetTrophyLevelSatus;
    play.ResetTrophyLevelSatus = ResetTrophyLevelSatus;
    return true;
}();

}  // namespace
}  // namespace puffmere
