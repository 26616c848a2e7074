/*
 * Hits single cells and reads back their code, the points earned and the objective counters.
 * Blasts and matches are kept apart because a match also wears neighbouring cells. The blast
 * helper opens a new resolution step each time, so repeated blasts all count, while a bare match
 * stays in the current step and can show that a cell wears only once in it. Cages, walls and rings
 * are tested with the same helpers.
 */
#include "board/destruction/blasts.h"
#include "board/destruction/cages.h"
#include "board/hazards/spreading_jam.h"
#include "board/model/cell_groups.h"
#include "board/model/piece_lists.h"
#include "board/model/walls.h"
#include "hits.h"

namespace puffmere {
namespace {

using enum PieceKind;
using testing::ElementsAre;

int blastAt(int row, int column) {
    return pointsFor([=] { cellDamage().DowngradeBlockEnergy(cellAt(row, column), false, HitSource::Blast); });
}

int codeAt(int row, int column) { return number(cellAt(row, column)->_BlockType); }

TEST(CellDamage, EveryCoverWearsDownToThePlainFloor) {
    // Codes are one longer than points: hit number i earns points[i] and turns codes[i] into
    // codes[i + 1]. Code 3, for example, takes six hits to reach 46 and earns 5000 in all. The
    // last case is a cell whose code does not change.
    struct Case {
        std::vector<int> codes;
        std::vector<int> points;
        std::optional<OrderId> counts = {};
    };
    const Case cases[] = {
        {{3, 6, 9, 12, 42, 43, 46}, {1000, 1000, 1000, 1000, 500, 500}},
        {{22, 25, 28, 31, 43, 46}, {1000, 1000, 1000, 1000, 500}},
        {{23, 26, 29, 32, 46}, {1000, 1000, 0, 0}},
        {{35, 34, 33, 17, 16, 15, 46}, {0, 0, 0, 0, 0, 0}, OrderId::LayeredCover},
        {{37, 43, 46}, {150, 500}, OrderId::Jam},
        {{39, 42, 43, 46}, {1500, 500, 500}},
        {{52, 51, 50, 46}, {0, 0, 5000}, OrderId::Cloud},
        {{2, 2}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.front());
        buildBoard(fmt::format(".:{} 2", c.codes.front()));
        for (std::size_t hit = 0; hit < c.points.size(); ++hit) {
            EXPECT_EQ(blastAt(0, 0), c.points[hit]);
            // No step was begun since the blast, so this match must leave the code as it is.
            matchAt(0, 0);
            EXPECT_EQ(codeAt(0, 0), c.codes[hit + 1]) << "one hit in a step";
        }
        // A cover of several layers counts once for its order, not once per layer.
        if (c.counts) EXPECT_EQ(objectives().counted(*c.counts), 1);
        EXPECT_EQ(objectives().stoneCounter, 0);
        EXPECT_EQ(objectives().jellyCounter, 0);
        runFor(1);
        EXPECT_EQ(cellAt(0, 0)->_BlockOuterSprite().activeSelf(), c.codes.back() != 46);
        EXPECT_EQ(cellAt(0, 0)->_BlockOuterSprite().opacity, 1);
        EXPECT_FALSE(cellAt(0, 0)->layerObject());
    }
}

TEST(CellDamage, WebsAndCoveringsGiveBackWhatTheyHid) {
    buildBoard("1:43 2:42");
    const Ref<Piece> blast = make(0, 0, {ColourBlast});
    // The piece is taken off the list by hand, as it should be unlisted while covered. Uncovering
    // must list it again.
    pieceLists().colorBlastContainer.remove(blast);
    cellAt(0, 0)->formarBlockType = CellCode::Jelly;
    cellAt(0, 0)->layerKind = LayerKind::Bubble;
    cellAt(0, 0)->setCode(CellCode::Layer2);
    // The exchange stores the old code under the web and puts the web in its place in one step.
    cellAt(0, 1)->codeUnderWeb = std::exchange(cellAt(0, 1)->_BlockType, CellCode::Web);

    EXPECT_EQ(blastAt(0, 0) + blastAt(0, 0) + blastAt(0, 1), 500);
    EXPECT_EQ(codeAt(0, 0), 43);
    EXPECT_EQ(codeAt(0, 1), 42);
    // Layers of the Bubble kind do not count towards this order.
    EXPECT_EQ(objectives().counted(OrderId::LayeredCover), 0);
    EXPECT_EQ(cellDamage().sixLayerDowngraded.size(), 2);
    EXPECT_THAT(pieceLists().colorBlastContainer, ElementsAre(blast));
}

TEST(CellDamage, AMatchWearsItsNeighboursButNotWireNorBeyondAWall) {
    buildBoard(". 1:20 . ./1:41 2 1:11 1:11/. 1:11 . .", wall({1, 1}, {2, 1}));
    blastAt(1, 1);
    EXPECT_EQ(codeAt(1, 2), 11) << "a blast reaches no neighbour";
    pointsFor([] { matchAt(1, 1); });
    // From the middle cell the cover above goes and the one on the right wears from 11 to 14. The
    // wire on the left holds, the cell two columns away is out of reach, and the wall protects the
    // one below.
    EXPECT_THAT((std::array{codeAt(0, 1), codeAt(1, 0), codeAt(1, 2), codeAt(1, 3), codeAt(2, 1)}),
                ElementsAre(46, 41, 14, 11, 11));
    EXPECT_FALSE(spreadingJam().infectBlockWithSpreadJam);
    EXPECT_TRUE(cellGroups().InfectedBlocks.empty());
}

TEST(CellDamage, SomePiecesShieldTheirJelly) {
    buildBoard("1:43 2:14");
    make(0, 0, {Lock});
    pointsFor([] { matchAt(0, 0); });
    EXPECT_EQ(codeAt(0, 0), 43);
    // The lock keeps the jelly under itself, but the neighbour still feels the match.
    EXPECT_EQ(codeAt(0, 1), 46);
}

TEST(CellDamage, WallsWearOnlyWhereALineCrossesThemAndNotUnderTheHammer) {
    buildBoard("1 2/3 4", wall({0, 0}, {0, 1}, 2) + wall({0, 0}, {1, 0}, 1));
    const auto rowBlast = [] { blasts().GetEntireLineByBlock(cellAt(0, 0), LineShape::Row, true, false); };
    EXPECT_EQ(pointsFor([] { cellDamage().DowngradeBlockEnergy(cellAt(0, 0), false, HitSource::Match); }), 0);
    // The wall between the columns has two layers, so it takes two row blasts of 500 each. The
    // wall below the cell lies along the row, is not crossed, and survives.
    EXPECT_EQ(pointsFor(rowBlast), 500);
    EXPECT_TRUE(walls().StickInbetween(cellAt(0, 0), cellAt(0, 1)));
    EXPECT_EQ(pointsFor(rowBlast), 500);
    EXPECT_FALSE(walls().StickInbetween(cellAt(0, 0), cellAt(0, 1)));
    EXPECT_TRUE(walls().StickInbetween(cellAt(0, 0), cellAt(1, 0)));
}

TEST(CellDamage, ANettedButterflyNeedsItsColourOrAPower) {
    buildBoard("1 . 2 .");
    make(0, 1, {NettedButterfly, Colour::Orange});
    make(0, 3, {NettedButterfly, Colour::Red});
    EXPECT_EQ(pointsFor([] { matchAt(0, 0); }), 0);
    // Both butterflies are next to this cell, but only the orange one matches its colour. It pays
    // 5000 and the usual 25.
    EXPECT_EQ(pointsFor([] { matchAt(0, 2); }), 5025);
    EXPECT_EQ(blastAt(0, 3), 0);
    cellDamage().usedPowerOnButterfly = true;
    EXPECT_EQ(blastAt(0, 3), 5025);
    EXPECT_EQ(objectives().counted(OrderId::NettedButterfly), 2);
}

TEST(Cages, DoubleGlassCracksAndThenLeavesItsCage) {
    buildBoard(". ./. .", tag("DoubleLayer", "True") + birdsText("0", "0", "2", "2"));
    EXPECT_EQ(blastAt(1, 1), 750);
    EXPECT_TRUE(cellGroups().isPrincessBlock(cellAt(1, 1), false));
    // The first hit cracks the glass and leaves the cell in the cage, and this second one frees
    // it.
    EXPECT_EQ(blastAt(1, 1), 750);
    EXPECT_FALSE(cellGroups().isPrincessBlock(cellAt(1, 1), false));
    EXPECT_EQ(codeAt(1, 1), 46);
    EXPECT_EQ(objectives().stoneCounter, 0);
}

TEST(Cages, ARingLosesOneBalloonAStepAndBlowsUpOnce) {
    buildBoard(". ./. .", placedText("Ring", "0", "0", "102", "0"));
    const auto blastRing = [] { blasts().GetSquareMatrix(cellAt(0, 0), 3, false, false, true, false); };
    // The blast covers the whole ring, yet each step takes one balloon. After ten hits the ring is
    // not complete, the eleventh adds 7500, and a twelfth earns nothing.
    for (int hit = 1; hit < 11; ++hit) EXPECT_EQ(pointsFor(blastRing), 500);
    EXPECT_TRUE(cages().completedRinggg.empty());
    EXPECT_EQ(pointsFor(blastRing), 500 + 7500);
    EXPECT_EQ(pointsFor(blastRing), 0);
    EXPECT_THAT(cages().completedRinggg, ElementsAre(0));
    EXPECT_EQ(objectives().counted(OrderId::Ring), 1);
    runFor(1);
}

}  // namespace
}  // namespace puffmere
