/*
 * Swaps two specials, or a butterfly and a plain balloon, in the middle of a seven by seven field
 * and checks what they clear, leave, score and cost. swapPair builds a fresh board for each pair.
 * The tests look at it with beforeTheFall, because falling pieces soon fill the gaps that show the
 * effect. The last test leaves the board aside and follows the stored settings behind the tapping
 * tip.
 */
#include "board/events.h"
#include "board/matching/butterflies.h"
#include "board/matching/specials.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "core/preference_keys.h"
#include "matching_fixture.h"

namespace puffmere {
namespace {

using enum PowerType;

// Blue but for a butterfly, which is purple. The board has two more blue balloons and three more purple ones.
void swapPair(PowerType dragged, std::optional<PowerType> other, bool tapped = false) {
    buildBoard(fieldWith(
        {{{3, 2}, "1"}, {{3, 3}, "1"}, {{0, 0}, "1"}, {{6, 6}, "1"}, {{0, 6}, "3"}, {{6, 0}, "3"}, {{0, 1}, "3"}}));
    const auto make = [](BlockManager* cell, PowerType type) {
        finish(specials().AddPowerEffectToCandy(cell, type,
                                                {.candyNo = type == Butterfly ? Colour::Purple : Colour::Any}));
    };
    make(cellAt(3, 2), dragged);
    if (other) make(cellAt(3, 3), *other);
    // The sprite alone marks the butterfly as tapped, so no click is needed. It has to be set
    // before the swipe that uses it.
    if (tapped) pieceAt(3, 2)->setSprite("Candy_3_Fish_Wrapper");
    swipe(3, 2, 3, 3);
}

int emptyCells() {
    return static_cast<int>(grid().cellsWhere([](const BlockManager* cell) { return !cell->_Candy; }).size());
}

TEST(Combinations, EachPairHasItsOwnEffectAndScoreAndTakesOneMove) {
    struct Case {
        PowerType dragged, other;
        int points, emptied, specialsLeft;
    };
    // The cleared cells follow from the seven by seven field: two crossing lines are 7 + 7 - 1 =
    // 13, three parallel ones are 21, and two butterflies take all 49. A butterfly with another
    // special empties one cell and leaves three specials: the partner and the two other blue
    // balloons, which have become specials too.
    const Case cases[] = {
        {StripeVertical, StripeVertical, 3500, 13, 0},
        {StripeHorizontal, Wrapper, 7000, 33, 0},
        {Wrapper, Wrapper, 10000, 25, 0},
        {StripeVertical, Plus, 4500, 21, 0},
        {Plus, StripeHorizontal, 4500, 21, 0},
        {Wrapper, Plus, 9000, 29, 0},
        {Plus, Plus, 12000, 33, 0},
        {Butterfly, Butterfly, 15000, 49, 0},
        {Butterfly, StripeVertical, 1500, 1, 3},
        {Wrapper, Butterfly, 1500, 1, 3},
        {Butterfly, Plus, 2000, 1, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("{} with {}", static_cast<int>(test.dragged), static_cast<int>(test.other)));
        swapPair(test.dragged, test.other);
        int endings = 0;
        boardEvents().moveEnded.subscribe(forever(), [&] { ++endings; });
        const int before = score().levelScore;
        // The first change of the score is taken as the pair's own payment, before later bursts
        // can add to it. The check is for at least that many points, as other points may come in
        // the same frame.
        ASSERT_TRUE(runUntil([&] { return score().levelScore != before; }));
        EXPECT_GE(score().levelScore - before, test.points);

        // Both counts are taken in the same look, so they describe the same frame.
        EXPECT_EQ(beforeTheFall([] { return std::pair(emptyCells(), countOf(kinds::combines)); }),
                  std::pair(test.emptied, test.specialsLeft));
        settle();
        EXPECT_EQ(moves().moveCounter, 24);
        EXPECT_EQ(endings, 1);
    }
}

// Three columns for a vertical stripe, three rows for a horizontal one, whichever of the two is moved.
TEST(Combinations, AStripeWithAPlusClearsThreeLinesTheWayTheStripePoints) {
    // The lines lie around row 3 or column 3. A vertical stripe therefore empties (0, 3) and
    // spares (2, 0), and a horizontal one does the reverse.
    for (const auto& [stripe, cleared, kept] :
         {std::tuple{StripeVertical, CellPos{0, 3}, CellPos{2, 0}}, {StripeHorizontal, CellPos{2, 0}, CellPos{0, 3}}}) {
        for (const bool stripeMoves : {true, false}) {
            SCOPED_TRACE(fmt::format("{} {}", static_cast<int>(stripe), stripeMoves));
            swapPair(stripeMoves ? stripe : Plus, stripeMoves ? Plus : stripe);
            const auto isEmpty = [](CellPos cell) { return !pieceAt(cell.row, cell.column); };
            EXPECT_EQ(beforeTheFall([&] { return std::pair(isEmpty(cleared), isEmpty(kept)); }),
                      std::pair(true, false));
        }
    }
}

TEST(Combinations, TheSpecialsCountForTheirOrdersOnce) {
    swapPair(StripeVertical, Wrapper);
    // The pair clears many cells, but each of the two specials adds only one to its own order.
    EXPECT_EQ(beforeTheFall([] {
                  return std::pair(objectives().counted(OrderId::Stripe), objectives().counted(OrderId::Wrapper));
              }),
              std::pair(1, 1));
}

TEST(Butterfly, OnceTappedItWorksOnItsOwnColourToo) {
    swapPair(Butterfly, std::nullopt);
    // The four are the butterfly, the blue balloon it was swapped with and the two other blue
    // ones. Once tapped, it takes the three purple ones as well, which makes seven.
    EXPECT_EQ(beforeTheFall(emptyCells), 4);
    settle();

    swapPair(Butterfly, std::nullopt, true);
    EXPECT_EQ(beforeTheFall(emptyCells), 7);
    settle();

    for (const PowerType partner : {Wrapper, Plus}) {
        swapPair(Butterfly, partner, true);
        // Six specials are left: the partner, the two other blue balloons and the three purple
        // ones.
        EXPECT_EQ(beforeTheFall([] { return countOf(kinds::combines); }), 6);
    }
}

TEST(Butterfly, TheSpotlightHidesOtherPiecesWithoutSwitchingThemOff) {
    swapPair(Butterfly, std::nullopt);
    // The piece at (5, 5) is neither blue nor purple, so the butterfly has no use for it. The blue
    // balloon at (0, 0) is a target and stays fully visible.
    const Ref<Piece> bystander = pieceAt(5, 5);
    runFor(1);
    EXPECT_FALSE(bystander->visible());
    EXPECT_TRUE(bystander->object().active());
    EXPECT_EQ(pieceAt(0, 0)->object().opacity, 1);
    // The hidden piece must be opaque again by the time the pieces fall.
    EXPECT_EQ(beforeTheFall([&] { return bystander->object().opacity; }), 1);
}

TEST(Butterfly, EverySecondUntappedOneAsksForTheTipUntilThePlayerHasTapped) {
    rainbowUsedWithoutTap();
    EXPECT_EQ(prefs::showRainbowTapHint.get(), 0);
    rainbowUsedWithoutTap();
    EXPECT_EQ(prefs::showRainbowTapHint.get(), 1);

    // The tip is cleared and a tap is noted by hand. Two more uses would otherwise ask for it
    // again, as the first two did.
    prefs::showRainbowTapHint.set(0);
    prefs::rainbowTapedOnce.set(1);
    rainbowUsedWithoutTap();
    rainbowUsedWithoutTap();
    EXPECT_EQ(prefs::showRainbowTapHint.get(), 0);
}

}  // namespace
}  // namespace puffmere
