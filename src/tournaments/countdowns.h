// The seconds left in the tournaments, as their countdowns last told them; 0 while one is not running. Each
// tournament's manager sets its own (the trophy and the level tournaments' managers, and the blast and star
// tournaments' controllers through remainingTimeOf); the map, the booster and result screens, the lives' shop and the
// tournaments' popups read them. They start over with the run.
#pragma once

#include "save/tournament_types.h"

namespace puffmere {

struct Trophy_Timer {
    double TrophyTime = 0;
};
Trophy_Timer& trophyTimer();

// The blast and the star tournaments' are below 0 for an entry whose end has passed; the two are countdowns of one
// kind, each tournament's its own.
struct TournamentTimerController {
    double TournamentRemainingTime = 0;
};
using StarTournamentTimerController = TournamentTimerController;
TournamentTimerController& tournamentTimer();
StarTournamentTimerController& starTournamentTimer();
// The blast or the star tournament's seconds left.
double& remainingTimeOf(League league);

// The level tournament's second countdown runs until a finished one can be played again.
struct LevelTournamentTimer {
    double RemainingTime = 0;
};
LevelTournamentTimer& levelTournamentTimer();
struct LevelTournamentTimer_Repeat {
    double RemainingTime_Repeat = 0;
};
LevelTournamentTimer_Repeat& levelTournamentTimer_Repeat();

}  // namespace puffmere
