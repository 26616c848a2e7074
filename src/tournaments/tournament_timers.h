// The seconds left in the tournaments, as their countdowns last told them; 0 while one is not running.
#pragma once

#include "engine/core/run_state.h"

namespace puffmere {

struct Trophy_Timer {
    static inline double TrophyTime = 0;
};

// The blast tournament's and the star tournament's, as their controllers last counted them (score_tournament.h);
// below 0 for an entry whose end has passed.
struct TournamentTimerController {
    static inline double TournamentRemainingTime = 0;
};

struct StarTournamentTimerController {
    static inline double TournamentRemainingTime = 0;
};

struct LevelTournamentTimer {
    static inline double RemainingTime = 0;
};

// Until a finished level tournament can be played again.
struct LevelTournamentTimer_Repeat {
    static inline double RemainingTime_Repeat = 0;
};

inline const engine::StartsOver tournamentTimersStartOver{[] {
    Trophy_Timer::TrophyTime = 0;
    TournamentTimerController::TournamentRemainingTime = 0;
    StarTournamentTimerController::TournamentRemainingTime = 0;
    LevelTournamentTimer::RemainingTime = 0;
    LevelTournamentTimer_Repeat::RemainingTime_Repeat = 0;
}};

}  // namespace puffmere
