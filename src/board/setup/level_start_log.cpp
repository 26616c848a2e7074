#include "board/setup/level_start_log.h"

#include "core/constants.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "save/game_data_manager.h"
#include "save/player_counters.h"
#include "services/analytics.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/running_tournament.h"
#include "tournaments/tournament_timers.h"

namespace puffmere {
namespace {

// A tournament level entered from the themed episode belongs to no record.
bool hasProgressRecords() { return !session().isSpecialEpisodeOpen || currentLevelTrack() == LevelTrack::Special; }

const LevelData* currentRecord() {
    const LevelTrack track = currentLevelTrack();
    return gameData().track(track).getlevelNode(currentLevel(track));
}

void markNewPlayersStart(int level) {
    if (prefs::newUser.get() != 1) return;
    IntPref(fmt::format("loggedStartSP{}", level)).set(1);
    if (level % Constants::TotalLevelsInEpisode == 1) {
        IntPref(fmt::format("loggedStartEpisodeSP{}", GetEpisodeNumberFromLevelNumber(level))).set(1);
    }
}

void reportTournamentStart() {
    const LevelTournamentManager& run = LevelTournamentManager::Instance();
    analytics().Level_Event_Level_Start({levelsInRun(), run.currentPartId, run.currentSlotId},
                                        session().CurrentEventLevelNo);
}

}  // namespace

void logLevelStart() {
    if (!session().isSpecialEpisodeOpen) {
        markNewPlayersStart(session().LevelNo);
        analytics().LogLevelStart(session().LevelNo);
        if (session().LevelNo == 1) analytics().BeginTutorial();
    }
    if (hasProgressRecords()) {
        const LevelData* record = currentRecord();
        const bool isFirstAttempt = !record || (record->LevelScore == 0 && record->LevelRetry == 0);
        if (isFirstAttempt) PlayerCounters::SetLevelStartSession();
    }
    if (currentLevelTrack() == LevelTrack::Event) reportTournamentStart();
}

bool ShowTournamentParticle() {
    const LevelData* record = hasProgressRecords() ? currentRecord() : nullptr;
    return record && record->LevelScore == 0 && TournamentTimerController::TournamentRemainingTime > 0;
}

}  // namespace puffmere
