/*
 * Checks the rules behind the result screens without opening any: what a win or a loss writes into
 * the saved progress, when a rating is asked for, and what a rescue costs and shows. The recorder
 * tests first pick a level and track through the session, then record results against it, since
 * the recorder takes its context from that shared state. Several then relaunch and read the record
 * back, which proves that it was stored and not just held in memory.
 */
#include "core/constants.h"
#include "core/level_track.h"
#include "core/lives.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "events/gift/gift_event.h"
#include "save/saved_files.h"
#include "screens/results/rescue_rules.h"
#include "screens/results/result_recorder.h"
#include "screens/results/win_prompts.h"
#include "services/remote_config.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

void choose(int level, bool special = false) {
    gameData();
    session().isSpecialEpisodeOpen = special;
    // Sets the number for both tracks at once, so the special flag alone decides which record the
    // next result goes to.
    session().LevelNo = session().CurrentSpecialLevelNo = level;
}

// Records against the session's level, so choose has to come first. The returned value is what the
// screen would be told, which can differ from what is stored.
RecordedWin win(int score, int stars, int movesLeft = 0) {
    return recordWin({.levelNo = session().LevelNo, .score = score, .ratings = stars}, movesLeft);
}

void lose(std::string left) {
    recordLoss({.levelNo = session().LevelNo, .objectives = {}, .remainingObjString = std::move(left)}, 0);
}

TEST(ResultRecorder, TheFirstWinKeepsTheStoryOfItsAttemptsAndOpensTheNextLevel) {
    choose(1);
    lives().setEnergy(2);
    lose("12_0");
    session().isRescueUsed = 2;
    lose("3_1");
    // A loss clears the rescue count, so the next attempt starts from zero and the 3 set below
    // belongs to the winning attempt alone.
    EXPECT_EQ(session().isRescueUsed, 0);
    session().isRescueUsed = 3;
    const RecordedWin first = win(5000, 2, 4);
    // A first win has no earlier score to beat, so it is not called a new best.
    EXPECT_FALSE(first.newBest);
    EXPECT_EQ(first.localRetry, 2);

    const LevelData& record = *relaunch().levels.GetLevelData(1);
    EXPECT_EQ(record.LevelScore, 5000);
    EXPECT_EQ(record.LevelRetry, 2);
    // What was left at each loss is joined with semicolons in the order of the attempts.
    EXPECT_EQ(record.RemainingObjectives, "12_0;3_1");
    EXPECT_EQ(record.RemainingMoves, 4);
    EXPECT_EQ(record.TotalRescueCount, 3);
    EXPECT_EQ(record.TotalMultiRescueCount, 2);
    EXPECT_EQ(profile().LastUnlockedLevel, 2);
    // The two recorded losses leave the 2 lives alone, and the win adds one.
    EXPECT_EQ(lives().Energy(), 3);
    EXPECT_EQ(prefs::localRetry.get(), 0);
    EXPECT_EQ(IntPref("retentionRetryE1").get(), 2);
}

TEST(ResultRecorder, AReplayCanOnlyImproveScoreAndStars) {
    choose(1);
    win(5000, 2, 4);
    const RecordedWin worse = win(100, 1, 9);
    // The worse replay is answered with the kept 5000 and 2 stars, not with its own 100 and 1.
    EXPECT_EQ(std::tie(worse.score, worse.stars, worse.newBest), std::tuple(5000, 2, false));
    EXPECT_TRUE(win(5001, 3, 9).newBest);
    lose("1");
    // The 4 comes from the first win. Neither replay's 9 moves nor the later loss may replace it.
    EXPECT_EQ(gameData().levels.GetLevelData(1)->RemainingMoves, 4);
    EXPECT_EQ(profile().LastUnlockedLevel, 2);
    EXPECT_FALSE(IntPref("retentionRetryE1").exists());
}

// A replay keeps the higher score and the higher stars, each on its own, whichever track the level is on.
TEST(ResultRecorder, EveryTrackKeepsTheBestScoreAndTheBestStarsApart) {
    for (const LevelTrack track : {LevelTrack::Normal, LevelTrack::Special, LevelTrack::Event}) {
        // Forgets the preferences of the track before, so each track begins anew.
        preferences().eraseAll();
        choose(2, track == LevelTrack::Special);
        const bool event = track == LevelTrack::Event;
        TournamentManager::Instance().CurrentActiveTournaments = {TournamentTypes::Level_10};
        // The tournament is set up on all three passes, but this switch alone makes the event
        // track current.
        TournamentManager::Instance().IsTournamentLevelRunning = event;
        LevelTournamentManager::Instance().CurrentTournamentDetails = {TournamentTypes::Level_10, 10};
        session().CurrentEventLevelNo = 2;
        ASSERT_EQ(currentLevelTrack(), track);

        // The best score and the best stars come from different wins: 9000 had one star and 5000
        // had three, so the record must read 9000 and 3.
        win(5000, 3);
        win(9000, 1);
        win(100, 2);
        const LevelData& record = *relaunch().track(track).GetLevelData(2, event ? "Level_10" : "");
        EXPECT_EQ(std::pair(record.LevelScore, record.LevelStar), std::pair(9000, 3)) << static_cast<int>(track);
    }
    // The same rule holds when the progress is updated directly, without the recorder.
    LevelProgress& levels = gameData().levels;
    levels.Update_Level_Data(3, 5000, 3);
    levels.Update_Level_Data(3, 9000, 1);
    EXPECT_EQ(std::pair(levels.GetLevelData(3)->LevelScore, levels.GetLevelData(3)->LevelStar), std::pair(9000, 3));
}

TEST(ResultRecorder, TheSpecialEpisodeLeavesTheNormalTrackAlone) {
    choose(1, true);
    lose("1");
    win(900, 3);
    // Unlike on the normal track, the answer is this win's own 100, while the stored score stays
    // at 900.
    EXPECT_EQ(win(100, 1).score, 100);
    EXPECT_EQ(relaunch().specialLevels.GetLevelData(1)->LevelScore, 900);
    EXPECT_EQ(profile().SpecialModeLastUnlockedLevel, 2);
    EXPECT_EQ(profile().LastUnlockedLevel, 1);
    EXPECT_EQ(gameData().levels.GetLevelData(1)->LevelRetry, 0);
    EXPECT_FALSE(IntPref("retentionRetryE1").exists());

    // Level 30 ends the special episode: it marks the theme completed and opens no level 31.
    choose(30, true);
    win(900, 3);
    const std::string& theme = gameData().specialLevels.DefaultSpecialModecategory;
    EXPECT_EQ(IntPref(theme + "_Completed").get(), 1);
    EXPECT_EQ(IntPref(theme + "_Reward_Third").get(), 1);
    EXPECT_EQ(profile().SpecialModeLastUnlockedLevel, 30);
}

TEST(ResultRecorder, WithoutTheMapTheSpecialRewardLevelsCountOnTheNormalTrack) {
    const std::string& theme = gameData().specialLevels.DefaultSpecialModecategory;
    // Levels 9, 19 and 30 earn the first, second and third reward. On the normal track, winning 30
    // does not complete the theme.
    for (const int level : {9, 19, 30}) {
        choose(level);
        win(100, 1);
    }
    EXPECT_EQ(IntPref(theme + "_Reward_First").get(), 1);
    EXPECT_EQ(IntPref(theme + "_Reward_Second").get(), 1);
    EXPECT_EQ(IntPref(theme + "_Reward_Third").get(), 1);
    EXPECT_FALSE(IntPref(theme + "_Completed").exists());
}

TEST(ResultRecorder, LevelTenStartsTheGiftEventAndTheLastLevelOpensNothing) {
    choose(10);
    profile().LastUnlockedLevel = 10;
    win(100, 1);
    ASSERT_THAT(giftEvent().lstLevelGiftDetails, SizeIs(3));

    // With the last level already unlocked, a win must not push the unlocked level or the records
    // past the end.
    choose(levelWorld().TOTAL_LEVELS);
    profile().LastUnlockedLevel = levelWorld().TOTAL_LEVELS;
    win(100, 1);
    EXPECT_EQ(profile().LastUnlockedLevel, levelWorld().TOTAL_LEVELS);
    EXPECT_EQ(gameData().levels.highestLevel(), levelWorld().TOTAL_LEVELS);
}

TEST(WinPrompts, RatingsAreAskedForOnTheListAndEveryThirtyLevelsAfterIt) {
    for (const int level : {20, 494, 524, 554}) EXPECT_TRUE(isRateMilestone(level)) << level;
    for (const int level : {21, 464, 514}) EXPECT_FALSE(isRateMilestone(level)) << level;
    // With an empty list there is no last entry to count thirty levels from, so no level is a
    // milestone.
    remoteConfig().levelcomplete_rateus_freq_lst.clear();
    EXPECT_FALSE(isRateMilestone(30));
    // The operators' list may hold anything.
    remoteConfig().levelcomplete_rateus_freq_lst = {-29};
    // Counting on from a negative entry works too: -29 + 30 = 1.
    EXPECT_TRUE(isRateMilestone(1));
    remoteConfig().levelcomplete_rateus_freq_lst = {std::numeric_limits<int>::min()};
    // 22 lies 2147483670 above the smallest int, which is 30 * 71582789. That distance does not
    // fit an int, so the rule must not overflow on it.
    EXPECT_TRUE(isRateMilestone(22));
    EXPECT_FALSE(isRateMilestone(23));
}

TEST(RescueRules, ThePriceRisesToThirtyAndOnlyALittleLeftIsShown) {
    // The price starts at 12 and grows by 3 per rescue used: 12 + 6 * 3 = 30, where it stays.
    for (const auto& [used, price] : {std::pair{0, 12}, {1, 15}, {6, 30}, {9, 30}}) EXPECT_EQ(rescuePrice(used), price);

    // The limit is on the sum: 2 + 0 + 3 = 5 left still gives two entries. One more makes 6, and
    // the list is empty.
    std::vector<objectiveStatus> objectives{{"jam", 2}, {"objKey", 0, true}, {"objLock", 3}};
    EXPECT_THAT(nearlyMetObjectives(objectives), SizeIs(2));
    ++objectives[0].objCounter;
    EXPECT_THAT(nearlyMetObjectives(objectives), IsEmpty());
}

}  // namespace
}  // namespace puffmere
