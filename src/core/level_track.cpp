/*
 * Picks the track being played and maps each track to its fields in the session, the profile and
 * the level counts. A running tournament outranks an open special episode, and the normal track is
 * what remains.
 */
#include "core/level_track.h"

#include "core/constants.h"
#include "core/profile.h"
#include "engine/core/run_state.h"

namespace puffmere {

LevelWorld& levelWorld() {
    static engine::PerRun<LevelWorld> world;
    return *world;
}

// A plain static, unlike the level world above, so the functions filled in here stay in place when
// a new run begins.
TournamentTrack& tournamentTrack() {
    static TournamentTrack track;
    return track;
}

std::string GetCurrentRunningSpecialTheme() {
    return tournamentTrack().isRunning() ? tournamentTrack().runningName() : "";
}

LevelTrack currentLevelTrack() {
    if (!GetCurrentRunningSpecialTheme().empty()) return LevelTrack::Event;
    return session().isSpecialEpisodeOpen ? LevelTrack::Special : LevelTrack::Normal;
}

// Returned by reference, so assigning to the result changes the session itself; lastUnlockedLevel
// does the same with the profile.
int& currentLevel(LevelTrack track) {
    if (track == LevelTrack::Special) return session().CurrentSpecialLevelNo;
    return track == LevelTrack::Event ? session().CurrentEventLevelNo : session().LevelNo;
}

int& lastUnlockedLevel(LevelTrack track) {
    if (track == LevelTrack::Special) return profile().SpecialModeLastUnlockedLevel;
    return track == LevelTrack::Event ? profile().Event_LastUnlokedLevel : profile().LastUnlockedLevel;
}

bool isNewestNormalLevel() {
    return currentLevelTrack() == LevelTrack::Normal && session().LevelNo == profile().LastUnlockedLevel;
}

int levelCount(LevelTrack track) {
    if (track == LevelTrack::Event) return tournamentTrack().levelCount();
    return track == LevelTrack::Special ? levelWorld().TotalSpecialLevelCount : levelWorld().TOTAL_LEVELS;
}

}  // namespace puffmere
