/*
 * Feeds pointer touches to a test board and checks what they lead to: a swap, a fired special, a
 * new colour or nothing. swapAskedBy runs a set of touches while it listens to playerSwapped, and
 * swapByDrag and swapByClicks give it a drag or a row of clicks. The tests then read the move
 * counter, its label and the pieces, because a swap that is asked for may still be undone and cost
 * nothing. Most steps of a test build on the board the earlier ones left, so their order matters.
 */
#include "board/input/board_input.h"

#include "board/events.h"
#include "board/flow/flow_boards.h"
#include "board/game_play.h"
#include "board/help_state.h"
#include "board/input/touches.h"
#include "board/input_gate.h"
#include "board/matching/butterflies.h"
#include "board/model/cell_groups.h"
#include "board/objectives/moves.h"
#include "board/objectives/score.h"
#include "board/setup/level_colours.h"
#include "core/game_controller.h"
#include "core/pointer_device.h"
#include "core/preference_keys.h"
#include "support/game.h"

namespace puffmere {
namespace {

using Swap = std::pair<CellPos, CellPos>;

// The swap that the touches ask for, if any. The board is left as it stands.
std::optional<Swap> swapAskedBy(const std::function<void()>& touches) {
    std::optional<Swap> asked;
    Object& listener = Object::create("listener");
    // The handler writes to a local by reference, so its listener is destroyed before the function
    // returns. A second swap would overwrite the first, so the last one asked for is returned.
    boardEvents().playerSwapped.subscribe(&listener, [&](auto* a, auto* b) { asked = {a->pos(), b->pos()}; });
    touches();
    listener.destroy();
    settle();
    return asked;
}

std::optional<Swap> swapByDrag(int row, int column, Vec2 distance) {
    return swapAskedBy([=] { dragFrom(row, column, distance); });
}

std::optional<Swap> swapByClicks(std::vector<CellPos> cells) {
    return swapAskedBy([=] {
        for (const CellPos pos : cells) click(pos.row, pos.column);
    });
}

// The two directions have different thresholds: 14.5 to the right is too short and 16 is enough,
// while 29.5 down is too short and 31 is enough. Once one side has passed, the longer one sets the
// direction: {-16, -20} goes up, though 20 alone would be too short vertically. A tie such as
// {-40, 40} goes sideways.
TEST(BoardInput, ADragBeyondTheThresholdSwapsAlongItsLongerSide) {
    openBoard(quietBoard);
    KeyboardNavigationController::isKeyBoardNavigation = false;
    const CellPos from{2, 3};
    const std::pair<Vec2, std::optional<CellPos>> drags[] = {
        {{14.5f, 0}, std::nullopt}, {{16, 0}, CellPos{2, 4}},    {{0, 29.5f}, std::nullopt},
        {{0, 31}, CellPos{3, 3}},   {{-16, -20}, CellPos{1, 3}}, {{-40, 40}, CellPos{2, 2}},
    };
    for (const auto& [distance, to] : drags) {
        const auto expected = to ? std::optional(Swap{from, *to}) : std::nullopt;
        EXPECT_EQ(swapByDrag(from.row, from.column, distance), expected) << distance.x << " " << distance.y;
    }
    EXPECT_EQ(moves().moveCounter, 25);

    // The label runs ahead of the counter: it shows 24 while moveCounter is still 25, and the two
    // agree only once the board has settled.
    dragFrom(0, 0, {40, 0});
    EXPECT_EQ(textOf("txt-moves"), "25");
    ASSERT_TRUE(runUntil([] { return textOf("txt-moves") == "24"; }));
    EXPECT_EQ(moves().moveCounter, 25);
    settle();
    EXPECT_EQ(moves().moveCounter, 24);
}

TEST(BoardInput, WallsCoversFixedPiecesEdgesAndThePauseRefuse) {
    const std::string wall = tag("Stick", tag("Block1Row", "0") + tag("Block1Col", "1") + tag("Block2Row", "0") +
                                              tag("Block2Col", "0") + tag("IsBreakable", "False"));
    // The wall stands between (0, 0) and (0, 1). The covered piece at (1, 1) is tried both as the
    // target and as the one dragged, the lock at (2, 2) as a target, and (0, 4) is dragged off the
    // board.
    openBoard("1 2 1 1 3| / 3 4:41 5 2 4 / 5 1 35 4 5 / 2 3 5 1 2", wall);
    const Vec2 right{40, 0};
    EXPECT_FALSE(swapByDrag(0, 0, right));
    EXPECT_FALSE(swapByDrag(1, 0, right));
    EXPECT_FALSE(swapByDrag(1, 1, right));
    EXPECT_FALSE(swapByDrag(2, 1, right));
    // The drag has used the touch up, so its release does not fire the stripe.
    EXPECT_FALSE(swapByDrag(0, 4, {20, 0}));
    EXPECT_EQ(moves().moveCounter, 25);

    controller().isGamePaused = true;
    dragFrom(3, 0, right);
    // An open gate shows that the drag during the pause has not set a move going.
    EXPECT_TRUE(inputGate().canBeSwiped());
}

TEST(BoardInput, TwoClicksOnNeighboursSwapThem) {
    openBoard("1 2 1 1 3 / 3 4 5 2 4 / 5 1 3| 4 5 / 2 3 5 1 2");
    // The cells are two rows apart, so the second click moves the selection to (1, 0) instead of
    // swapping. That selection outlives the call, and the single click on (1, 1) below completes
    // the pair.
    EXPECT_FALSE(swapByClicks({{3, 0}, {1, 0}}));
    EXPECT_TRUE(cellAt(1, 0)->_Block->find("Selection"));
    EXPECT_FALSE(cellAt(3, 0)->_Block->find("Selection"));
    EXPECT_EQ(swapByClicks({{1, 1}}), Swap({1, 0}, {1, 1}));
    EXPECT_FALSE(isShown("Selection"));

    // A second click lets go.
    EXPECT_FALSE(swapByClicks({{3, 0}, {3, 0}, {3, 1}, {3, 1}}));
    // As the second of a pair, a special is swapped and not fired.
    EXPECT_EQ(swapByClicks({{2, 3}, {2, 2}}), Swap({2, 3}, {2, 2}));
    // The swap makes no line, so after settling the stripe is back at (2, 2) and no move is spent.
    EXPECT_TRUE(cellAt(2, 2)->holds(PieceKind::StripeVertical));
    EXPECT_EQ(moves().moveCounter, 25);
}

TEST(PieceTaps, ASpecialFiresForAMoveAndAPositiveAreaPaysOnce) {
    openBoard("1 2 1 1 3 / 3 4 5 2 4 / 5 1 3| 4 5 / 2 3 5 1 2");
    // The same cell stands in two areas, yet the tap below brings 300 points in all.
    cellGroups().positiveAreas = {{cellAt(2, 2)}, {cellAt(2, 2)}};
    const Vec2 place = screenPosition(cellAt(2, 2)->_Block);
    const Ref<Piece> above = pieceAt(0, 2);
    // Press and release go out in one dispatch, so the score and the closed gate are read before
    // the test runs another frame. The move is counted later, after the stripe has cleared its
    // column and `above` has left the grid.
    Input::feedDown(place);
    Input::feedUp(place);
    Input::dispatch();
    EXPECT_EQ(score().levelScore, 300);
    EXPECT_FALSE(inputGate().canBeSwiped());
    ASSERT_TRUE(runUntil([&] { return !grid().GetBlockFromCandy(above); }, 1));
    settle();
    EXPECT_EQ(moves().moveCounter, 24);
    EXPECT_EQ(textOf("txt-moves"), "24");
    EXPECT_EQ(prefs::PowerBlastByTap.get(), 1);
}

TEST(PieceTaps, AButterflyGoesThroughTheLevelsColoursAndBackToNeutralForFree) {
    openBoard("1 2 1 1 3 / 3 4 5 2 4 / 5 1 8 4 5 / 2 3 5 1 2");
    const Ref<Piece> butterfly = pieceAt(2, 2);
    // A round takes one click more than the level has colours, the last one leading back to
    // neutral. The second round shows that the cycle starts again with the first colour.
    for (int round = 0; round < 2; ++round) {
        for (const Colour colour : levelColours().ColorComb()) {
            click(2, 2);
            EXPECT_TRUE(showsOwnColour(*butterfly));
            EXPECT_EQ(butterfly->colour, colour);
        }
        click(2, 2);
        EXPECT_FALSE(showsOwnColour(*butterfly));
    }
    EXPECT_EQ(butterfly->family, Family::Butterfly);
    EXPECT_EQ(moves().moveCounter, 25);
    EXPECT_EQ(prefs::rainbowTapedOnce.get(), 1);
}

TEST(PieceTaps, ATeddyCostsAMoveOnlyWhenItsNewColourCompletesALine) {
    openBoard("1 2 1 1 3 / 3 4 5 3 4 / 2 2 83 4 5 / 1 3 5 1 83");
    // The clicks below rely on the order of the colours: the first gives Blue, which fits no line
    // at (2, 2), and the next gives the colour that joins the two 2s to its left.
    ASSERT_THAT(levelColours().ColorComb(), testing::ElementsAreArray(allColours));
    click(2, 2);
    settle();
    EXPECT_EQ(pieceAt(2, 2)->colour, Colour::Blue);
    EXPECT_EQ(moves().moveCounter, 25);

    // This teddy has doneChange set before its click. The count of 24 at the end also shows that
    // the click was free.
    pieceAt(3, 4)->values.doneChange = true;
    click(3, 4);
    EXPECT_EQ(pieceAt(3, 4)->family, Family::Teddy);

    click(2, 2);
    settle();
    EXPECT_FALSE(cellAt(2, 2)->holds(PieceKind::Teddy));
    EXPECT_EQ(moves().moveCounter, 24);
    EXPECT_EQ(textOf("txt-moves"), "24");
}

TEST(BoardInput, ATutorialLimitsTheCellsAndTapsAndHearsOfEach) {
    // Touches are allowed in row 2 and taps in column 0, so (2, 0) is the one cell that passes
    // both. A butterfly tapped there is to turn Red.
    struct Guide : TouchGuide {
        bool mayTouch(const BlockManager* cell) const override { return cell->_RowID == 2; }
        bool mayTap(const BlockManager* cell) const override { return cell->_ColumnID == 0; }
        std::optional<Colour> butterflyColour(const BlockManager*) const override { return Colour::Red; }
    };
    openBoard("1 2 1 1 3 / 3 4 5 2 4 / 8 1 3| 4 5 / 2 3 5 1 2");
    help().guide = gamePlay().object().add<Guide>();
    std::vector<Colour> heard;
    const auto hear = [&](BlockManager* cell) { heard.push_back(cell->_Candy->colour); };
    boardEvents().cellTapped.subscribe(&gamePlay(), hear);

    EXPECT_FALSE(swapByDrag(0, 0, {40, 0}));
    // The drag starts in row 2 but ends in row 3, so the guide is asked about the target as well.
    EXPECT_FALSE(swapByDrag(2, 4, {0, 40}));
    EXPECT_FALSE(swapByClicks({{0, 0}, {2, 2}, {2, 0}}));
    // The click on (0, 0) is not heard. The one on the purple stripe at (2, 2) is, though it may
    // not fire. The butterfly is heard as Red, so it takes the guide's colour before the event
    // goes out.
    EXPECT_THAT(heard, testing::ElementsAre(Colour::Purple, Colour::Red));
    EXPECT_EQ(moves().moveCounter, 25);
}

}  // namespace
}  // namespace puffmere
