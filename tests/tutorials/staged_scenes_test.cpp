// The tutorials that stage something on the board: that it happens as their texts say, and what if it does not.
#include "board/game_play.h"
#include "board/model/piece.h"
#include "board/objectives/boss_health.h"
#include "board/powers/power_bar.h"
#include "board/powers/powers.h"
#include "core/game_controller.h"
#include "core/preference_keys.h"
#include "engine/core/paths.h"
#include "save/game_data_manager.h"
#include "support/drive.h"
#include "tutorials/lessons.h"

namespace puffmere {
namespace {

using enum PieceKind;

class StagedScenes : public testing::Test {
protected:
    void SetUp() override {
        bootGame();
        // Marks both combo lessons as already shown, since one of them would otherwise come up in
        // the levels under test.
        drive("pref HelpPowerComboNormal int 1\npref HelpPowerComboBoss int 1");
    }
};

// What must be on the board when step `stage` of the level's lesson shows. Pieces are asked
// through holds(), a cover must equal the cell's code exactly, and an empty list checks nothing.
struct Scene {
    int level;
    std::size_t stage;
    std::vector<std::pair<CellPos, PieceKind>> pieces;
    std::vector<std::pair<CellPos, CellCode>> covers;
};

// A level may have several rows. Level 47 has two for the same cell: (5, 1) carries Layer2 at step
// 1 and Layer1 at step 2, so the second row also proves that a layer has gone in between.
const Scene scenes[] = {
    {46, 1, {{{2, 5}, Dart}}},
    {47, 1, {{{5, 1}, Dart}}, {{{5, 1}, CellCode::Layer2}}},
    {47, 2, {{{5, 1}, Dart}}, {{{5, 1}, CellCode::Layer1}}},
    {91, 1, {{{5, 4}, Egg}}},
    {91, 2, {{{7, 1}, Bug}}},
    {102, 0, {{{7, 1}, Bug}}},
    {136, 1, {}, {{{2, 3}, CellCode::Layer1}, {{2, 4}, CellCode::Plain}}},
    {436, 1, {{{7, 0}, Bug}}, {{{6, 0}, CellCode::Web}, {{6, 1}, CellCode::Web}, {{7, 1}, CellCode::Web}}},
    {481, 1, {}, {{{3, 3}, CellCode::Cloud1}}},
    {556, 1, {{{1, 2}, CounterObject}, {{1, 7}, StripeHorizontal}}},
    {631,
     1,
     {{{1, 4}, CounterObject}, {{1, 6}, CounterObject}},
     {{{2, 7}, CellCode::Layer2}, {{3, 7}, CellCode::Layer2}, {{4, 7}, CellCode::Layer2}}},
    {691, 2, {{{5, 4}, CandyBag}}},
    {796, 2, {{{6, 3}, StripeHorizontal}, {{6, 4}, NettedButterfly}}},
    {841, 1, {{{4, 0}, StripeHorizontal}, {{4, 2}, BubbleFish}, {{4, 5}, BubbleFish}}},
};

TEST_F(StagedScenes, LitCellsHoldWhatTheTextSpeaksOf) {
    for (const Scene& scene : scenes) {
        for (int seed = 0; seed < seedCount(); ++seed) {
            // Entered afresh for each row and seed, so a row for step 2 depends on no other row.
            enterShippedLevel(scene.level, seed);
            reachStep(scene.stage);
            SCOPED_TRACE(fmt::format("level {}, seed {}: {}", scene.level, seed, boardPicture()));
            for (const auto& [pos, kind] : scene.pieces) EXPECT_TRUE(grid().at(pos)->holds(kind));
            for (const auto& [pos, code] : scene.covers) EXPECT_EQ(grid().at(pos)->_BlockType, code);
        }
    }
}

// The tap on the striped balloon is asked two seconds after the swap's end has given the board back: a second with the
// fuses lit, and a second without. A fuse that burns out in the swap holds the board for its blast first.
TEST_F(StagedScenes, TheDynamitesTapStepComesTwoSecondsAfterTheBoardIsBack) {
    enterShippedLevel(556);
    reachStep(0);
    followLesson();
    const std::optional<double> restSince = restBeforeNextStep(1);
    ASSERT_TRUE(restSince);
    // Anything from 1.95 to 2.05 seconds passes, so only one of the two seconds would fail.
    EXPECT_NEAR(Time::now() - *restSince, 2, 0.05);
    EXPECT_TRUE(cellAt(1, 7)->holds(StripeHorizontal));
}

TEST_F(StagedScenes, AfterASwapThatMatchesNothingThePlayerPlaysOnUntilTheSceneComes) {
    for (const int level : {436, 631}) {
        SCOPED_TRACE(level);
        enterShippedLevel(level);
        reachStep(0);
        // Read before the stray swipe, while the step is still being taught; its swap is played
        // only after the tutorial lets the player play.
        const bot::Lesson taught = bot::currentLesson().value();
        drive("swipe 0 1 0 2");
        EXPECT_TRUE(runUntil([] { return Tutorial::running()->letsPlay(); }));
        bot::follow(taught);
        reachStep(1);
        // Each level has its own sign that the scene came: in 436 the piece at (7, 0), in 631 the
        // sticky layer on (3, 7), the middle of its three covered cells.
        EXPECT_TRUE(level == 436 ? cellAt(7, 0)->holds(Bug) : cellAt(3, 7)->layerKind == LayerKind::Sticky);
    }
}

TEST_F(StagedScenes, TheGooLessonGoesOnWhenTheBossFindsNoTarget) {
    enterShippedLevel(47);
    reachStep(0);
    EXPECT_EQ(prefs::shownBossAttack.get(), 1);
    for (BlockManager* cell : grid().cells()) {
        // With every piece turned into a Key, the attack has nothing to aim at.
        if (cell->_Candy) cell->_Candy->become(Key);
    }
    followLesson();
    ASSERT_TRUE(runUntil([] { return Tutorial::running()->stage() == 1 && Tutorial::running()->shownStep(); }));
    // The table expects Layer2 here at this same step; Plain shows that the lesson went on without
    // a hit.
    EXPECT_EQ(cellAt(5, 1)->_BlockType, CellCode::Plain);
    EXPECT_FALSE(help().teachingBossAttack);
}

TEST_F(StagedScenes, ADartThrownBeforeItsLessonShowsEndsItAndStillHits) {
    enterShippedLevel(50);
    const int health = bossHealth().bossHealthCounter;
    ASSERT_FALSE(Tutorial::running()->shownStep());
    powers().TriggerPower(GameRewardType::Dartpower);
    EXPECT_EQ(driver::settle(), driver::Rest::Board);
    EXPECT_FALSE(Tutorial::running());
    EXPECT_LT(bossHealth().bossHealthCounter, health);
}

// The first lesson ever takes a dart if there is one; without one, and on a replay, the lesson's throw is free.
TEST_F(StagedScenes, TheLessonsDartFliesWithOrWithoutOneAndIsPaidForOnce) {
    const auto darts = [] { return gameData().game.getPowerCount(GameRewardType::Dartpower); };
    struct Play {
        int owned;
        int left;
    };
    for (const bool firstWithout : {false, true}) {
        // Reset once for each pair of plays, not for each play, so the second play of a pair is a
        // replay.
        drive("pref dartHelpDone int 0");
        // {2, 1} pays one dart for the first lesson; {0, 0} has none to pay with and still throws.
        // The replay is {2, 2} either way: nothing is taken.
        for (const Play play : firstWithout ? std::vector<Play>{{0, 0}, {2, 2}} : std::vector<Play>{{2, 1}, {2, 2}}) {
            SCOPED_TRACE(fmt::format("{} owned, {} first", play.owned, firstWithout ? "none" : "some"));
            // Adds the difference, which may be negative: when the first pair ends with 2 darts,
            // the second starts from 0 by adding -2, and adds 2 for its replay.
            gameData().game.addPower(GameRewardType::Dartpower, play.owned - darts());
            enterShippedLevel(50);
            const int health = bossHealth().bossHealthCounter;
            reachStep(0);
            followLesson();
            EXPECT_EQ(driver::settle(), driver::Rest::Board);
            EXPECT_FALSE(Tutorial::running());
            EXPECT_LT(bossHealth().bossHealthCounter, health);
            EXPECT_EQ(darts(), play.left);
        }
    }
}

// The device remembers the first lesson's dart: after a relaunch the lesson's throw still flies, and is free.
TEST(DartLesson, IsFreeOnAReplayAfterARelaunch) {
    // One folder serves both launches, so the second finds what the first has saved.
    const TemporaryFolder data;
    for (const auto& [first, left] : {std::pair{"progress 51\n", 1}, std::pair{"", 2}}) {
        const std::vector<Json> answers = driveProgram(
            data.path(), fmt::format("{}powers 5 2\nlevel 50\nsettle\ntap btn1\nsettle\nboss\nstate", first));
        EXPECT_EQ(answers.back()["powers"]["5"], left) << (*first ? "the first lesson" : "the replay");
        // The last two commands are boss and state, so the boss's answer is the one before the
        // last.
        const Json& boss = answers.end()[-2];
        EXPECT_LT(boss["health"], boss["fullHealth"]);
    }
}

TEST_F(StagedScenes, TheToolbarIsAwayUntilTheDevilHasFlown) {
    enterShippedLevel(102);
    drive("wait 5");
    EXPECT_TRUE(powerBar().awaitsShowPowers());
    reachStep(0);
    EXPECT_FALSE(powerBar().awaitsShowPowers());
}

TEST_F(StagedScenes, ADartWithoutABossIsExplainedAndKept) {
    openBoard("1 2 1 1 / 3 4 5 6 / . . . . / . . . . / . . . . / . . . . / . . . .");
    drive("wait 3");
    const auto darts = [] { return gameData().game.getPowerCount(GameRewardType::Dartpower); };
    gameData().game.addPower(GameRewardType::Dartpower, 1);
    const int owned = darts();
    powers().TriggerPower(GameRewardType::Dartpower);
    const std::string board = boardPicture();
    drive("wait 2");
    // A swipe that goes through carries no error, and the empty default then fails the match
    // instead of throwing.
    EXPECT_THAT(driver::run("swipe 0 0 0 1").value("error", ""),
                testing::HasSubstr("covered by GamePlay/HelpPowerBtn"));
    drive("wait 1");
    EXPECT_EQ(boardPicture(), board);
    // Three seconds after the trigger the explanation still stands: it waits for the button, not
    // for the clock.
    EXPECT_TRUE(controller().isHelpOnScreen);

    drive("tap btnPurple\nwait 1");
    EXPECT_FALSE(gamePlay().object().find("HelpPowerBtn"));
    EXPECT_FALSE(controller().isHelpOnScreen || help().helpLevel);
    EXPECT_EQ(darts(), owned);
}

}  // namespace
}  // namespace puffmere
