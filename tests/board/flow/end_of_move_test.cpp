/*
 * Plays moves to their end on a small quiet board and checks what afterMove leaves behind: the
 * move count, the input gate, the bonuses, the outcome, and the praise and warning texts.
 * endAction runs setVarBeforeMove and then afterMove to completion, while tests that must look at
 * the middle of an action start the same routine and advance the time by hand. The state checked
 * sits behind shared accessors such as moves() and outcome(), which openBoard sets up for a new
 * level.
 */
#include "board/flow/end_of_move.h"

#include "board/destruction/cell_damage.h"
#include "board/destruction/destruction.h"
#include "board/flow/finale.h"
#include "board/flow/flow_boards.h"
#include "board/flow/hud.h"
#include "board/flow/praise.h"
#include "board/input_gate.h"
#include "board/matching/specials.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "engine/render/frame.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/text.h"
#include "support/game.h"

namespace puffmere {
namespace {

TEST(EndOfMove, OnlyACountedMoveOnAMovesLevelIsSpent) {
    openBoard(quietBoard);
    endAction(false);
    EXPECT_EQ(moves().moveCounter, 25);
    endAction(true);
    EXPECT_EQ(moves().moveCounter, 24);
    EXPECT_TRUE(inputGate().canBeSwiped());

    openBoard(quietBoard, tag("Mode", "Time") + tag("TotalTime", "60"));
    endAction(true);
    // On a timed level the counter stands at -1 even after a counted action, and that value must
    // not be read as having run out of moves, which would decide the outcome.
    EXPECT_EQ(moves().moveCounter, -1);
    EXPECT_FALSE(outcome().decided());
    EXPECT_EQ(textOf("Moves-Container/txt-caption"), "Seconds");
}

TEST(EndOfMove, ThePauseForAPlusCellLeavesTheNextMoveAlone) {
    openBoard(quietBoard);
    specials().plusPowerGenerated = true;
    moveState().setVarBeforeMove();
    endOfMove().start(endOfMove().afterMove(true, true));
    // The player may swipe from here on, even if the routine started above is still waiting, so
    // the next move begins at once.
    ASSERT_TRUE(runUntil([] { return inputGate().canBeSwiped(); }));

    moveState().setVarBeforeMove();
    moves().updateMovesCountText(true);
    moveState().continuesMatches = 2;
    // Long enough for whatever remains of the first action to run. The count goes from 25 to 24
    // with that action and to 23 with the second, and a late reset by the first would wipe the
    // cascade depth of 2.
    runFor(3);
    EXPECT_EQ(hud().movesLabel().get<Text>().text(), "23");
    EXPECT_EQ(moveState().continuesMatches, 2);
}

TEST(EndOfMove, PaysTheBonusesOfOneActionWithoutItsMultiplier) {
    openBoard(quietBoard);
    const auto earned = [] {
        const int before = score().levelScore;
        // Were the factor applied, one spider would pay 25000 instead of 5000.
        score().specialScoreMultiplier = 5;
        endAction(false);
        return score().levelScore - before;
    };
    for (const auto& [spiders, points] : {std::pair{1, 5000}, {2, 15000}, {3, 20000}}) {
        destruction().spiderKilledInSingleMove = spiders;
        EXPECT_EQ(earned(), points);
    }
    BlockManager *a = cellAt(0, 0), *b = cellAt(1, 1);
    // A cell can be listed more than once: b appears twice here, and a three times in the cloud
    // list below.
    cellDamage().sixLayerDowngraded = {b, a, b};
    EXPECT_EQ(earned(), 5000);
    cellDamage().cloudLayerDowngraded = {a, a, a};
    EXPECT_EQ(earned(), 6750);
    // Nothing is set before this action, so a result of 0 shows that the counts and lists are used
    // up by the action that pays for them.
    EXPECT_EQ(earned(), 0);
}

TEST(EndOfMove, TheLastMoveLosesAndNoLaterCascadeWinsUntilARescue) {
    openBoard(quietBoard, tag("NoOfMoves", "1"));
    endAction(true);
    EXPECT_TRUE(outcome().gameOver);

    // The level is already lost, so objectives met by a late cascade must not start the win.
    outcome().gameComplete = true;
    endAction(false);
    EXPECT_FALSE(outcome().askedOnce);

    outcome().continueLevel();
    outcome().gameComplete = true;
    EXPECT_TRUE(finale().beginIfWon());
    // The first call has started the finale, and a second must not start another.
    EXPECT_FALSE(finale().beginIfWon());
}

TEST(EndOfMove, ALevelWhoseObjectivesAreMetCannotBeLost) {
    openBoard(quietBoard, tag("NoOfMoves", "1") + tag("TargetScore", "10"));
    // Swapping the first two pieces turns "1 2 1 1 3" into "2 1 1 1 3", a line of three that
    // reaches the target of 10 with the last move.
    swipe(0, 0, 0, 1);
    ASSERT_TRUE(runUntil([] { return outcome().gameComplete; }));
    endOfMove().lose(LevelFailedCase::RobotEscaped);
    ASSERT_TRUE(runUntil([] { return outcome().askedOnce; }));
    EXPECT_EQ(moves().moveCounter, 0);
    EXPECT_FALSE(outcome().gameOver);

    endAction(false);
    EXPECT_FALSE(inputGate().canBeSwiped()) << "a late landing must not reopen the board during the finale";
}

TEST(EndOfMove, WarnsOfFiveMovesAfterAnyPraiseAndKeepsTheInputClosed) {
    openBoard(quietBoard, tag("NoOfMoves", "6"));
    praise().start(praise().showSatisfaction(PraiseId::WellDone));
    moveState().setVarBeforeMove();
    // This spends the first of six moves, which leaves five. The praise already on screen holds
    // the warning back past one second, and it is up by one and a half.
    endOfMove().start(endOfMove().afterMove(true, true));
    runFor(1);
    EXPECT_FALSE(isShown("fiveMoveTxt"));
    runFor(0.5f);
    EXPECT_EQ(textOf("fiveMoveTxt/txt"), "5 moves left!");

    finish(endOfMove().afterMove(false, true));
    EXPECT_FALSE(inputGate().canBeSwiped()) << "only the running move hands the board back";
    settle();
    endAction(true);
    EXPECT_FALSE(isShown("fiveMoveTxt"));
}

TEST(Praise, FollowsTheDepthOfTheCascade) {
    using enum PraiseId;
    // Each case holds the depth, the draw and the expected word. Depth 3 earns none, and from 7
    // upwards the word stays the same.
    const std::tuple<int, float, std::optional<PraiseId>> cases[] = {{3, 9, std::nullopt}, {4, 6.5f, WellDone},
                                                                     {5, 6, Fantastic},    {6, 7, Fantastic},
                                                                     {7, 1, Amazing},      {8, 9, Amazing}};
    for (const auto& [depth, draw, expected] : cases) EXPECT_EQ(praiseFor(depth, draw), expected) << depth;

    openBoard(quietBoard);
    moveState().continuesMatches = 8;
    // The action ends with the word still on screen, so its text can be read before it leaves.
    finish(endOfMove().afterMove(false, true));
    EXPECT_EQ(textOf("amazingTxt/txt"), "Amazing!");
    runFor(2.1f);
    EXPECT_FALSE(isShown("amazingTxt"));
    EXPECT_FALSE(praise().satOnScreen);
}

TEST(Praise, ItsWordsAreMadeAsTheLevelOpensAtEverySizeThatTheyGrowAndShrinkThrough) {
    // Glyphs made earlier would hide one that the opening level fails to request.
    GlyphAtlas::instance().clear();
    openBoard(quietBoard);
    ASSERT_TRUE(runUntil([] {
        paintFrame();
        return GlyphAtlas::instance().waiting() == 0;
    }));
    const size_t made = GlyphAtlas::instance().count();
    moveState().continuesMatches = 8;
    finish(endOfMove().afterMove(false, true));
    ASSERT_TRUE(runUntil([] { return isShown("amazingTxt"); }));
    // A frame is painted at every step of the word's growth and shrinking, so a size that was not
    // prepared would add a glyph and raise the count.
    ASSERT_TRUE(runUntil([] {
        paintFrame();
        return !isShown("amazingTxt");
    }));
    EXPECT_EQ(GlyphAtlas::instance().count(), made);
}

}  // namespace
}  // namespace puffmere
