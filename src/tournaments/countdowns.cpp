/*
 * Hands out references to countdown objects that the engine keeps for each run, so the managers
 * that set the seconds and the screens that read them share one value.
 */
#include "tournaments/countdowns.h"

#include "engine/core/run_state.h"

namespace puffmere {

using engine::PerRun;

Trophy_Timer& trophyTimer() {
    static PerRun<Trophy_Timer> timer;
    return *timer;
}

TournamentTimerController& tournamentTimer() {
    static PerRun<TournamentTimerController> timer;
    return *timer;
}

// The type is an alias of the blast one, so only this separate static keeps the two countdowns
// apart.
StarTournamentTimerController& starTournamentTimer() {
    static PerRun<StarTournamentTimerController> timer;
    return *timer;
}

// A reference, so assigning to the result sets the countdown itself. Whatever is not Blast gets
// the star tournament's.
double& remainingTimeOf(League league) {
    return league == League::Blast ? tournamentTimer().TournamentRemainingTime
                                   : starTournamentTimer().TournamentRemainingTime;
}

LevelTournamentTimer& levelTournamentTimer() {
    static PerRun<LevelTournamentTimer> timer;
    return *timer;
}

LevelTournamentTimer_Repeat& levelTournamentTimer_Repeat() {
    static PerRun<LevelTournamentTimer_Repeat> timer;
    return *timer;
}

}  // namespace puffmere
