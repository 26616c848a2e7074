// The seconds left in the tournaments; 0 while one is not running.
#pragma once

namespace puffmere {

struct Trophy_Timer {
    static inline double TrophyTime = 0;  // PENDING(tournaments)
};

// The blast tournament's.
struct TournamentTimerController {
    static inline double TournamentRemainingTime = 0;  // PENDING(tournaments)
};

struct StarTournamentTimerController {
    static inline double TournamentRemainingTime = 0;  // PENDING(tournaments)
};

}  // namespace puffmere
