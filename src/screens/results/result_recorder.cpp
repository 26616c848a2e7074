#include "screens/results/result_recorder.h"

#include "backend/cloud_player.h"
#include "backend/data_base_manager.h"
#include "backend/records/record_sources.h"
#include "board/game_play.h"
#include "core/constants.h"
#include "core/date_time.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/lives.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "engine/core/arithmetic.h"
#include "events/gift/gift_event.h"
#include "events/theme_sale.h"
#include "save/game_data_manager.h"
#include "save/player_counters.h"
#include "save/running_tournament.h"
#include "screens/episode_level_data.h"
#include "services/analytics.h"
#include "services/firebase_controller.h"
#include "services/messaging.h"
#include "social/facebook_helper.h"
#include "social/server_data_manager.h"
#include "tournaments/level_tournament_manager.h"

namespace puffmere {
namespace {

const IntPref DoShowBoostVideo{"DoShowBoostVideo"};
const IntPref retentionRetry{"retentionRetry"};

constexpr int lastTutorialLevel = 5;
constexpr int localGiftEventLevel = 10;

// What a level of the special episode earns, which the map then hands out. A level won before the map was ever
// made counts for the rewards too, though not as the end of the episode.
struct SpecialMilestone {
    int level;
    ThemeKey flag;
    bool specialOnly;
};
constexpr SpecialMilestone specialMilestones[] = {{9, "{}_Reward_First", false},
                                                  {19, "{}_Reward_Second", false},
                                                  {30, "{}_Reward_Third", false},
                                                  {30, "{}_Completed", true}};

struct TopicChange {
    int level;
    Topics subscribe;
    Topics unsubscribe;
};
constexpr TopicChange topicChanges[] = {
    {5, Topics::Five_Plus_Levels, Topics::NONE},
    {10, Topics::Ten_Plus_Levels, Topics::Five_Plus_Levels},
    {20, Topics::Twenty_Plus_Levels, Topics::Ten_Plus_Levels},
    {50, Topics::Fifty_Plus_Levels, Topics::Twenty_Plus_Levels},
};

// A flag that has moved on, as a reward's does when it is handed out, is left alone.
void raiseFlag(const IntPref& flag) {
    if (flag.get() == 0) flag.set(1);
}

void markSpecialMilestones(LevelTrack track, int level) {
    const bool special = track == LevelTrack::Special;
    if (!special && (track != LevelTrack::Normal || controller().map)) return;
    for (const SpecialMilestone& milestone : specialMilestones) {
        if (milestone.level == level && (special || !milestone.specialOnly)) raiseFlag(themePref(milestone.flag));
    }
}

void markEndForNewUser(int level) {
    if (prefs::newUser.get() != 1 || !controller().map) return;
    raiseFlag(IntPref(fmt::format("loggedEndSP{}", level)));
    if (level % Constants::TotalLevelsInEpisode == 0)
        raiseFlag(IntPref(fmt::format("loggedEndEpisodeSP{}", GetEpisodeNumberFromLevelNumber(level))));
}

void noteAttempt(LevelData& record) {
    const std::string remaining = PlayerCounters::GetLevelRemainigObjective(record.LevelNo);
    record.LevelType = GamePlay::LevelType;
    record.RemainingObjectives = remaining.empty() ? "NA" : remaining;
    if (session().isRescueUsed > 0) record.TotalRescueCount = session().isRescueUsed;
    if (session().isRescueUsed > 1) record.TotalMultiRescueCount = saturatingAdd(record.TotalMultiRescueCount, 1);
}

void sendLevelRecord(LevelData record) {
    record.Unique_Id = profile().UniqueId;
    record.FB_Id = facebookIdOrGuest();
    DataBaseManager::Instance().UpdateUserLevelData(record);
}

// What of the record is the player's to send: a made-up score and its stars are none of theirs.
LevelData ownResult(LevelData record) {
    if (record.Substitute) record.LevelScore = record.LevelStar = record.Substitute = 0;
    return record;
}

void sendAttempt(LevelData record, int movesLeft, std::string completionTime) {
    record.RemainingMoves = movesLeft;
    record.StartTime = PlayerCounters::GetLevelStartDate();
    record.CompTime = std::move(completionTime);
    sendLevelRecord(std::move(record));
    DataBaseManager::Instance().UpdateUserData();
}

// A replay that betters the level's score or stars: the cloud's row takes the new best at once, as a first win's does,
// since a later session's merge may find the device's progress replaced by the cloud's.
void sendNewBest(LevelData record, int movesLeft) {
    if (!cloudSync().AWSSync) return;
    record.LevelType = GamePlay::LevelType;
    record.RemainingMoves = movesLeft;
    record.StartTime = PlayerCounters::GetLevelStartDate();
    record.CompTime = isoDateTimeText(toLocal(utcNow()));
    sendLevelRecord(std::move(record));
}

// Before the next level is unlocked, from which the local gift event would count otherwise.
void noteFirstWin(LevelData& record, int movesLeft) {
    PlayerCounters::SetLevelEndSession();
    DoShowBoostVideo.set(0);
    noteAttempt(record);
    record.RemainingMoves = movesLeft;
    if (!cloudSync().AWSSync) return;

    giftEvent().CheckIfGiftLevelCompleted(record.LevelNo);
    sendAttempt(record, movesLeft, isoDateTimeText(toLocal(utcNow())));
    if (record.LevelNo == localGiftEventLevel) giftEvent().startLocalEvent();
}

void unlockAfter(LevelTrack track, int level) {
    const int next = level + 1;
    const int last = levelCount(track);
    if (track == LevelTrack::Normal && next > last) return;
    if (next <= last) gameData().track(track).CreateNode(next, 1, false);
    if (lastUnlockedLevel(track) >= next) return;

    lastUnlockedLevel(track) = std::min(next, last);
    // The run's own count of where it is, which its last level and its map go by.
    if (track == LevelTrack::Event) LevelTournamentManager::Instance().CurrentLevelProgress = lastUnlockedLevel(track);
    EpisodeData._unlockLevel = true;
    if (track == LevelTrack::Special) prefs::ChristmasPopupShow.set(1);
    if (track != LevelTrack::Normal) return;

    LevelData opened;
    opened.LevelNo = next;
    sendLevelRecord(std::move(opened));
    prefs::LevelPlayTime.set("");
    retentionRetry.set(0);
}

void announceNormalWin(const RecordedWin& win) {
    markEndForNewUser(win.level);
    ServerDataManager::Instance().SetUserLevelDataToXML(win.level, win.score);
    analytics().LogLevelEnd(win.level);
    if (win.level >= lastTutorialLevel) analytics().EndTutorial();
    for (const TopicChange& change : topicChanges) {
        if (change.level == win.level && FirebaseController::firebaseInitialized)
            messaging().SubscribeTopics(change.subscribe, change.unsubscribe);
    }
}

void closeAttempt(LevelTrack track) {
    gameData().track(track).Commit();
    preferences().saveSoon();
    GameDataManager::retryFailedSaves();
    session().isRescueUsed = 0;
}

}  // namespace

RecordedWin recordWin(const LevelCompleteData& result, int movesLeft) {
    const LevelTrack track = currentLevelTrack();
    const bool normal = track == LevelTrack::Normal;
    RecordedWin win{.level = result.levelNo > levelCount(track) ? currentLevel(track) : result.levelNo,
                    .score = result.score,
                    .stars = result.ratings,
                    .localRetry = prefs::localRetry.get()};

    if (win.level >= Constants::ENERGYSTART_LEVEL) lives().EnergyPlus(Lives::EnergyDecuctionSlot);
    if (LevelData* record = gameData().track(track).CreateNode(win.level, 1, false)) {
        // A level whose result was made up is passed on the map, but the player's first own win of it is their first
        // win: its result takes the made-up one's place and goes up as a first win's does.
        win.firstWin = !record->wonByPlayer();
        win.newBest = !win.firstWin && result.score > record->LevelScore;
        const bool betters = result.score > record->LevelScore || result.ratings > record->LevelStar;
        record->keepBest(result.score, result.ratings);
        record->Status = 1;
        if (normal) {
            win.score = record->LevelScore;
            win.stars = record->LevelStar;
            if (win.firstWin)
                noteFirstWin(*record, movesLeft);
            else if (betters)
                sendNewBest(*record, movesLeft);
        }
    }
    markSpecialMilestones(track, win.level);
    unlockAfter(track, win.level);
    prefs::localRetry.set(0);
    closeAttempt(track);

    if (normal) announceNormalWin(win);
    return win;
}

void recordLoss(const LevelFailedData& result, int movesLeft) {
    const LevelTrack track = currentLevelTrack();
    // A lost run of five was wiped already: it keeps no record of the loss.
    LevelData* record = track == LevelTrack::Event && inRunOfFive()
                            ? nullptr
                            : gameData().track(track).CreateNode(result.levelNo, 1, false);
    if (record) {
        record->Status = 1;
        record->LevelRetry = saturatingAdd(record->LevelRetry, 1);
        if (track == LevelTrack::Normal) {
            PlayerCounters::UpdateLevelRemainingObjective(result.levelNo, result.remainingObjString);
            noteAttempt(*record);
            if (cloudSync().AWSSync && !record->wonByPlayer()) sendAttempt(ownResult(*record), movesLeft, "0");
        }
    }
    prefs::localRetry.add();
    if (isNewestNormalLevel())
        IntPref(fmt::format("retentionRetryE{}", GetEpisodeNumberFromLevelNumber(session().LevelNo))).add();
    closeAttempt(track);
}

}  // namespace puffmere
