/*
 * Works out which track is being played and finds that track's numbers in the session, the profile
 * or the tournament's details. A running tournament level comes before an open special episode,
 * and normal is what remains.
 */
#include "app/core/level_track.h"

#include "app/core/constants.h"
#include "app/core/profile.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {

std::string GetCurrentRunningSpecialTheme() {
    const TournamentManager& tournaments = TournamentManager::Instance();
    return tournaments.IsTournamentLevelRunning ? tournaments.GetCurrentRunningLevelTournamentName() : "";
}

LevelTrack currentLevelTrack() {
    // A tournament level that runs under an empty name does not count as an event here; the
    // session's flag then decides.
    if (!GetCurrentRunningSpecialTheme().empty()) return LevelTrack::Event;
    return session().isSpecialEpisodeOpen ? LevelTrack::Special : LevelTrack::Normal;
}

// Returns the stored field itself, so assigning to the result changes the session.
int& currentLevel(LevelTrack track) {
    if (track == LevelTrack::Special) return session().CurrentSpecialLevelNo;
    return track == LevelTrack::Event ? session().CurrentEventLevelNo : session().LevelNo;
}

int& lastUnlockedLevel(LevelTrack track) {
    if (track == LevelTrack::Special) return profile().SpecialModeLastUnlockedLevel;
    return track == LevelTrack::Event ? profile().Event_LastUnlokedLevel : profile().LastUnlockedLevel;
}

bool isNewestNormalLevel() {
    // With level 40 as the last unlocked, replaying level 12 gives false, and so does a 40 on
    // another track.
    return currentLevelTrack() == LevelTrack::Normal && session().LevelNo == profile().LastUnlockedLevel;
}

int levelCount(LevelTrack track) {
    if (track == LevelTrack::Event) return LevelTournamentManager::Instance().CurrentTournamentDetails.totalLevels;
    return track == LevelTrack::Special ? session().TotalSpecialLevelCount : session().TOTAL_LEVELS;
}

}  // namespace puffmere
