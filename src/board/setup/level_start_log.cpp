/*
 * Reports the start of a level according to how it is being played. Levels outside the themed
 * episode are logged by number, levels with a progress record are checked for a first attempt, and
 * event levels send the tournament's own report. These tests are independent, so one start can
 * pass more than one of them.
 */
#include "board/setup/level_start_log.h"

#include "board/online_play.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "save/game_data_manager.h"
#include "save/player_counters.h"
#include "save/running_tournament.h"
#include "services/analytics.h"

namespace puffmere {
namespace {

// A tournament level entered from the themed episode belongs to no record.
bool hasProgressRecords() { return !session().isSpecialEpisodeOpen || currentLevelTrack() == LevelTrack::Special; }

// Null when the track has no record for the level yet, so both callers test it before reading.
const LevelData* currentRecord() {
    const LevelTrack track = currentLevelTrack();
    return gameData().track(track).getlevelNode(currentLevel(track));
}

void markNewPlayersStart(int level) {
    if (prefs::newUser.get() != 1) return;
    IntPref(fmt::format("loggedStartSP{}", level)).set(1);
    // With 20 levels to an episode, for example, levels 1, 21 and 41 would also mark an episode's
    // start.
    if (level % Constants::TotalLevelsInEpisode == 1) {
        IntPref(fmt::format("loggedStartEpisodeSP{}", GetEpisodeNumberFromLevelNumber(level))).set(1);
    }
}

void reportTournamentStart() {
    const OnlinePlay& run = onlinePlay();
    analytics().Level_Event_Level_Start({levelsInRun(), run.partId(), run.slotId()}, session().CurrentEventLevelNo);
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
        // A level without a record counts as a first attempt; a win or a single retry on record
        // rules it out.
        const bool isFirstAttempt = !record || (!record->wonByPlayer() && record->LevelRetry == 0);
        if (isFirstAttempt) PlayerCounters::SetLevelStartSession();
    }
    if (currentLevelTrack() == LevelTrack::Event) reportTournamentStart();
}

// A level passed on the map counts no blasts, also where its result was made up: the tournament counts the newest
// level alone.
bool ShowTournamentParticle() {
    const LevelData* record = hasProgressRecords() ? currentRecord() : nullptr;
    return record && record->LevelScore == 0 && onlinePlay().remainingTime(League::Blast) > 0;
}

}  // namespace puffmere
