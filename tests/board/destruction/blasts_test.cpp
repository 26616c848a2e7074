/*
 * Sets off specials on built boards and compares three results: the points earned, the cells left
 * without a piece and the damage done to covers. Some tests destroy a piece and so run the whole
 * chain, while others call the shape functions directly and look at the cells they return. Which
 * glass stops a line, and whether the board is dimmed again, depends on the resolution step, so
 * where a step begins matters.
 */
#include "board/destruction/blasts.h"

#include "board/game_play.h"
#include "board/work_lists.h"
#include "hits.h"

namespace puffmere {
namespace {

using enum PieceKind;

// "x" for a cell that has lost its piece.
std::string holes() {
    std::string picture;
    for (const BlockManager* cell : grid().cells()) {
        // The slash goes before column 0 of later rows, which relies on the grid listing its cells
        // row by row.
        if (cell->_ColumnID == 0 && cell->_RowID > 0) picture += '/';
        picture += cell->_Candy ? '.' : 'x';
    }
    return picture;
}

constexpr std::string_view fiveByFive = "1 2 1 2 1/3 4 3 4 3/1 2 5 2 1/3 4 3 4 3/1 2 1 2 1";

TEST(Blasts, EachSpecialClearsItsShapeAndScores) {
    struct Case {
        PieceKind kind;
        int specialCase;
        std::string_view cleared;
        int points;
        int pointsFromGift;
    };
    const Case cases[] = {
        {StripeVertical, 0, "..x../..x../..x../..x../..x..", 150, 450},
        {StripeHorizontal, 0, "...../...../xxxxx/...../.....", 150, 450},
        {Wrapper, 99, "xxxxx/xxxxx/xxxxx/xxxxx/xxxxx", 250, 750},
        {Wrapper, Destruction::smallWrappers, "...../.xxx./.xxx./.xxx./.....", 250, 750},
        {Cross, 0, "x...x/.x.x./..x../.x.x./x...x", 250, 250},
        {Plus, 0, "..x../..x../xxxxx/..x../..x..", 500, 500},
    };
    for (const Case& c : cases) {
        for (const bool fromGift : {false, true}) {
            buildBoard(fiveByFive);
            make(2, 2, {c.kind, Colour::Green})->values.fromGiftTear = fromGift;
            // The special's own cell is hit once more than the picture shows. A vertical stripe
            // clears five cells, so six hits give 6 * 25 + 150 = 300, or 600 when it came from a
            // gift.
            const auto hits = static_cast<int>(std::ranges::count(c.cleared, 'x')) + 1;
            EXPECT_EQ(pointsFor([&] { destroyAt(2, 2, c.specialCase); }),
                      (fromGift ? c.pointsFromGift : c.points) + 25 * hits);
            EXPECT_EQ(holes(), c.cleared);
        }
    }
}

TEST(Blasts, SpecialsSetEachOtherOffAndNoCellIsHitTwice) {
    buildBoard("1- 2 3|:42/2 3 1/4- 1 2-");
    // The row of the first special reaches the striped 3, whose column reaches the 2 at the
    // bottom, whose row reaches the 4. Four specials pay 150 each, seven cleared cells and one
    // extra hit per special pay 25, and the jelly pays 500 once although a row and a column cross
    // it.
    EXPECT_EQ(pointsFor([] { destroyAt(0, 0); }), 4 * 150 + (7 + 4) * 25 + 500);
    EXPECT_EQ(holes(), "xxx/..x/xxx");
    EXPECT_EQ(cellAt(0, 2)->_BlockType, CellCode::EmptyJelly);
}

TEST(Blasts, AButterflyTakesItsOwnColourAndOneOther) {
    buildBoard("1 2 1 1:41/2 1 2 2");
    make(0, 0, {Butterfly, Colour::Blue});
    // The butterfly's own cell is listed twice, which is why three holes go with four hits further
    // down. The wired piece is left out of the list, but its wire is used up.
    EXPECT_EQ(blasts().GetAllSameTypedObject(cellAt(0, 0)),
              (CellList{cellAt(0, 0), cellAt(0, 0), cellAt(0, 2), cellAt(1, 1)}));
    EXPECT_EQ(cellAt(0, 3)->_BlockType, CellCode::Plain) << "the wire takes the hit";

    buildBoard("1 2 3 4 5 6 7 1");
    make(0, 0, {Butterfly, Colour::Blue});
    EXPECT_EQ(pointsFor([] { destroyAt(0, 0); }), (2 + 1 + 1) * 100 + 4 * 25);
    EXPECT_EQ(std::ranges::count(holes(), 'x'), 3);
}

TEST(Blasts, LinesPassWhatTheyCannotTakeAndOnlyPaidPowersTakeRocks) {
    for (const bool paid : {false, true}) {
        buildBoard("1 2 3 4:14 # 5");
        make(0, 1, {Rock});
        make(0, 2, {Gift});
        CellList taken{cellAt(0, 0), cellAt(0, 5)};
        // The rock joins between the two ends, since cells are listed along the row. The gift is
        // passed over in both cases, and the cover on column 3 wears off although its cell is not
        // in the list.
        if (paid) taken.insert(taken.begin() + 1, cellAt(0, 1));
        EXPECT_EQ(blasts().GetEntireLineByBlock(cellAt(0, 0), LineShape::Row, true, paid), taken);
        EXPECT_EQ(work().matchedBlock, taken);
        EXPECT_EQ(cellAt(0, 3)->_BlockType, CellCode::Plain);
    }
}

TEST(Blasts, GlassStopsLinesForTheWholeStepEvenOnceBroken) {
    buildBoard("1 . . 2/3 . . 4", birdsText("0", "1", "2", "2"));
    const auto rowFrom = [](int column) {
        return blasts().GetEntireLineByBlock(cellAt(0, column), LineShape::Row, true, false);
    };
    EXPECT_EQ(rowFrom(0), CellList{cellAt(0, 0)});
    EXPECT_EQ(cellAt(0, 1)->_BlockType, CellCode::Plain);
    // Still the same step: the broken glass at column 1 keeps stopping the line, so column 2 is
    // untouched until the next step begins.
    rowFrom(0);
    EXPECT_EQ(cellAt(0, 2)->_BlockType, CellCode::Layer6);
    moveState().beginStep();
    rowFrom(0);
    EXPECT_EQ(cellAt(0, 2)->_BlockType, CellCode::Plain);
}

TEST(Blasts, DimTheBoardOnceAStepAndLeaveEveryPieceInItsPlace) {
    buildBoard(fiveByFive);
    const auto veils = [] {
        return std::ranges::count(gamePlay().object().children(), "BlackBg", [](const auto& o) { return o->name; });
    };
    blasts().GetSquareMatrix(cellAt(2, 2), 3, true, false, true, false);
    // This second blast falls in the same step as the first and must not add another veil.
    blasts().GetEntireLineByBlock(cellAt(0, 0), LineShape::ThreeRows, true, false);
    EXPECT_EQ(veils(), 1);

    const Object& piece = pieceAt(4, 2)->object();
    runFor(0.7f);
    // At 0.7 seconds the blast has pushed the piece off its cell. By 2 seconds the positions must
    // match exactly, with no small offset left over.
    EXPECT_LT(piece.position.y, cellAt(4, 2)->position().y - 0.05f);
    runFor(1.3f);
    EXPECT_EQ(veils(), 0);
    for (const BlockManager* cell : grid().cells()) {
        EXPECT_EQ(Vec2(cell->_Candy->object().position), cell->position());
        EXPECT_EQ(cell->_Candy->object().scale, Vec2(1));
    }
}

}  // namespace
}  // namespace puffmere
