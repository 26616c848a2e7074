#include "app/core/level_track.h"

#include "app/core/constants.h"
#include "app/core/player_state.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {

std::string GetCurrentRunningSpecialTheme() {
    const TournamentManager& tournaments = TournamentManager::Instance();
    return tournaments.IsTournamentLevelRunning ? tournaments.GetCurrentRunningLevelTournamentName() : "";
}

LevelTrack currentLevelTrack() {
    if (!GetCurrentRunningSpecialTheme().empty()) return LevelTrack::Event;
    return PlayerState::isSpecialEpisodeOpen ? LevelTrack::Special : LevelTrack::Normal;
}

int& currentLevel(LevelTrack track) {
    if (track == LevelTrack::Special) return Constants::CurrentSpecialLevelNo;
    return track == LevelTrack::Event ? Constants::CurrentEventLevelNo : Constants::LevelNo;
}

int& lastUnlockedLevel(LevelTrack track) {
    if (track == LevelTrack::Special) return PlayerState::SpecialModeLastUnlockedLevel;
    return track == LevelTrack::Event ? PlayerState::Event_LastUnlokedLevel : PlayerState::LastUnlockedLevel;
}

bool isNewestNormalLevel() {
    return currentLevelTrack() == LevelTrack::Normal && Constants::LevelNo == PlayerState::LastUnlockedLevel;
}

int levelCount(LevelTrack track) {
    if (track == LevelTrack::Event) return LevelTournamentManager::Instance().CurrentTournamentDetails.totalLevels;
    return track == LevelTrack::Special ? Constants::TotalSpecialLevelCount : Constants::TOTAL_LEVELS;
}

}  // namespace puffmere
