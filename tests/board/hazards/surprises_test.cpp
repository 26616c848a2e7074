/*
 * Puts surprises, dart attacks and webs on small boards and reads back the cell codes, the pieces
 * and the counts of the objectives. A test either lets a source draw from the level's lists
 * through generateAsPerPro, or names the id itself through curse and spiderGenerations. What lands
 * on a cell can replace the layer there, take its piece or cover it, so codes, counters and
 * columns to refill are checked together. Several tests end with expectSoundBoard, after time has
 * run for the effects to finish.
 */
#include "board/hazards/surprises.h"

#include "board/creatures/walkers.h"
#include "board/destruction/cell_layers.h"
#include "board/hazards/webs.h"
#include "board/help_state.h"
#include "board/model/piece_pool.h"
#include "board/objectives/objectives.h"
#include "board/work_lists.h"
#include "engine/audio/audio.h"
#include "hazard_boards.h"

namespace puffmere {
namespace {

using enum SurpriseSource;

// Skips the draw from the level's lists and runs the change to its end. Any number can be passed
// as an id, even one that has no surprise.
void curse(int row, int column, int id, SurpriseSource source = Devil) {
    finish(surprises().nagativeGenerations(cellAt(row, column), static_cast<NegativeSurprise>(id), source));
}

// Leaves the cell as a creature does that has just gone from it: the piece is back in the pool and
// the cell is empty.
BlockManager* vacated(int row, int column) {
    piecePool().RecycleThisCandy(cellAt(row, column)->release());
    return cellAt(row, column);
}

TEST(Surprises, EachSourceDrawsFromItsOwnListAndFillsTheCell) {
    buildBoard("1 2 3 4 / 2 3 4 1", always("PosBugSurprise", 23) + always("NegBugSurprise", 17) +
                                        always("CounterSurprise", 21) + always("negMysterySurprise", 20) +
                                        always("posMysterySurprise", 8) + tag("PosMysteryProb", "0") +
                                        tag("NegMysteryProb", "0"));
    // Three cells are emptied first; the mystery's cell is handed over with its piece still in it,
    // which the licorice has to replace.
    surprises().generateAsPerPro(vacated(0, 0), Angel);
    surprises().generateAsPerPro(vacated(0, 1), Devil);
    surprises().generateAsPerPro(vacated(0, 2), CounterObject);
    surprises().generateAsPerPro(cellAt(0, 3), Mystery);  // bad, since the level gives no percentages

    EXPECT_TRUE(cellAt(0, 0)->holds(PieceKind::Wrapper));
    EXPECT_EQ(pieceAt(0, 0)->colour, Colour::Red);
    EXPECT_EQ(codePicture(), "46 43 46 46/46 46 46 46");
    EXPECT_TRUE(cellAt(0, 2)->holds(PieceKind::Frog));
    EXPECT_EQ(walkers().rockInterval, 3);
    EXPECT_TRUE(cellAt(0, 3)->holds(PieceKind::Licorice));
    runFor(1);
    expectSoundBoard();
}

TEST(Surprises, AMatchedMysteryStaysAsItsSurprise) {
    openBoard("1 2 1 3 / 3 129 4 5 / 4 5 6 7",
              always("posMysterySurprise", 32) + tag("PosMysteryProb", "100") + tag("pinkMoveCount", "8"));
    // Brings the 129 up between the two 1s of the top row, where it matches. Its cell must then
    // keep the surprise, with the 8 from pinkMoveCount as its counter.
    swipe(1, 1, 0, 1);
    settle();
    ASSERT_TRUE(cellAt(0, 1)->holds(PieceKind::ExtraMoves));
    EXPECT_EQ(pieceAt(0, 1)->colour, Colour::Pink);
    EXPECT_EQ(pieceAt(0, 1)->values.counter, 8);
}

TEST(Surprises, EveryIdLeavesASoundBoard) {
    // The range runs past the ids in use at both ends, so numbers that mean nothing must also
    // leave the board whole.
    for (int id = -1; id <= 105; ++id) {
        SCOPED_TRACE(id);
        buildBoard("1 2 3 / 2 3:42 4 / 3 4 1");
        surprises().positiveGenerations(cellAt(0, 0), static_cast<PositiveSurprise>(id));
        // The middle cell has jelly and neighbours on all four sides, so an attack that spreads
        // has somewhere to go.
        curse(1, 1, id, Boss);
        runFor(0.5f);
        expectSoundBoard();
    }
}

TEST(Surprises, LayersReplaceTheJellyOnTheBoardAndInTheCount) {
    // One row for each id: the cell's code afterwards, the two counters, and whether the balloon
    // survives. Each case begins with a double jelly, code 42, under the middle piece. Id 2 leaves
    // 1 jelly and 2 stone and keeps the piece; id 20 changes the piece alone, so code 42 and a
    // jelly count of 2 remain.
    struct Case {
        int id, code, jelly, stone;
        bool keepsPiece;
    };
    for (const Case& c : {Case{0, 47, 0, 0, false},
                          {2, 10, 1, 2, true},
                          {7, 27, 2, 2, false},
                          {12, 32, 0, 1, false},
                          {14, 40, 1, 0, true},
                          {19, 45, 1, 0, false},
                          {33, 33, 0, 0, true},
                          {20, 42, 2, 0, true}}) {
        SCOPED_TRACE(c.id);
        buildBoard("1 2:42 3", tag("Objectives", "False,True,False"));
        curse(0, 1, c.id);
        EXPECT_EQ(number(cellAt(0, 1)->_BlockType), c.code);
        EXPECT_EQ(objectives().jellyCounter, c.jelly);
        EXPECT_EQ(objectives().stoneCounter, c.stone);
        EXPECT_EQ(static_cast<bool>(pieceAt(0, 1)), c.keepsPiece);
        // The column is marked exactly when the cell has lost its piece; a gap with no mark, or a
        // mark with no gap, fails here.
        EXPECT_EQ(work().affectedColumns.contains(1), !c.keepsPiece);
    }
}

TEST(Surprises, ACoverThatIsReplacedNoLongerStandsInTheWayOfItsObjective) {
    buildBoard("1:5 2:20 3:17", tag("Objectives", "False,False,False,True"));
    // Three different covers are replaced by the same id. The stone counter must reach zero, and
    // the jam and the layered cover must stand at one each, or the level could wait for covers
    // that are gone.
    for (const int column : {0, 1, 2}) curse(0, column, 15);
    EXPECT_EQ(objectives().stoneCounter, 0);
    EXPECT_EQ(objectives().counted(OrderId::Jam), 1);
    EXPECT_EQ(objectives().counted(OrderId::LayeredCover), 1);
}

TEST(Surprises, TheSourceDecidesWhatAnIdMeansAndOrdersGrow) {
    buildBoard("1 2 3 4 / 2 3 4 1",
               ordersText("21,32,30,24", "5,5,5,5") + always("CounterSurprise", 23) + tag("blueLockCountCounter", "9"));
    // The same number is sent from different sources: 30 makes a piece of two layers for the devil
    // but a cell layer for a counter, and 36 makes that piece for the boss but an ObjB for a
    // mystery. A lock from a counter takes its count from blueLockCountCounter, 9, while the
    // devil's has 5.
    curse(0, 0, 30, Devil);
    curse(0, 1, 36, Boss);
    curse(0, 2, 30, CounterObject);
    curse(0, 3, 36, Mystery);
    curse(1, 0, 23, CounterObject);
    curse(1, 1, 23, Devil);

    EXPECT_EQ(pieceAt(0, 0)->variant, PieceVariant::TwoLayers);
    EXPECT_EQ(pieceAt(0, 1)->variant, PieceVariant::TwoLayers);
    EXPECT_EQ(cellAt(0, 2)->_BlockType, CellCode::Layer1);
    EXPECT_TRUE(cellAt(0, 3)->holds(PieceKind::ObjB));
    EXPECT_EQ(pieceAt(1, 0)->values.counter, 9);
    EXPECT_EQ(pieceAt(1, 1)->values.counter, 5);
    // What a surprise adds is added to its order too: two licorices turn 5 into 7, and one ObjB
    // turns 5 into 6.
    EXPECT_EQ(objectives().remaining(OrderId::Licorice), 7);
    EXPECT_EQ(objectives().remaining(OrderId::LayeredCover), 6);
    EXPECT_EQ(objectives().remaining(OrderId::ObjB), 6);
    EXPECT_EQ(objectives().remaining(OrderId::Lock), 7);
}

TEST(Surprises, TutorialsGetWhatTheyTalkAbout) {
    buildBoard("1 2 3 / 2 3 4", always("NegBugSurprise", 20) + always("spiderSurprise", 0));
    // The flags outrank the lists: the devil leaves jelly, code 42, though his list holds nothing
    // but 20, and the spider covers a square of four cells. The spider's flag is used up by this.
    help().teachingDevil = help().teachingSpider = true;
    surprises().generateAsPerPro(vacated(0, 2), Devil);
    surprises().generateAsPerPro(vacated(0, 0), Spider);
    EXPECT_EQ(codePicture(), "48 48 42/48 48 46");
    EXPECT_FALSE(help().teachingSpider);
}

TEST(DartAttacks, SpreadSidewaysElseUpAndDownElseAnywhere) {
    // Each board takes goo on three cells, the middle one included. With both sides free it runs
    // along the row; with the left cell missing it runs up and down; with the cell above blocked
    // as well, it takes the right and the lower neighbour.
    const std::pair<const char*, const char*> goo[] = {
        {"1 2 3 / 2 93 4 / 3 4 1", "46 46 46/16 16 16/46 46 46"},
        {"1 2 3 / ~ 93 4 / 3 4 1", "46 16 46/0 16 46/46 16 46"},
        {"1 35 3 / ~ 93 4 / 3 4 1", "46 46 46/0 16 16/46 16 46"},
    };
    for (const auto& [board, codes] : goo) {
        buildBoard(board);
        curse(1, 1, 103, Boss);
        EXPECT_EQ(codePicture(), codes);
    }

    // The "2|" on the left cannot be taken, so this attack too turns to the cells above and below.
    buildBoard("1 2 3 / 2| 93 4 / 3 4 1");
    curse(1, 1, 104, Boss);
    EXPECT_EQ(boardPicture(), "1 k35 3/2| k25 4/3 k35 1");
}

TEST(Webs, CoverWhatTheyMayOfTheirShape) {
    buildBoard("1 2 3 / 2 12 4:14 / 3 4 1");
    // The square reaches four cells, but the 12 and the cell with layer 14 take no web, so two are
    // covered. The stacked pair starts in the last row and loses its lower half, and the id 2
    // covers nothing.
    spiderGenerations(vacated(0, 1), SpiderSurprise::Square);
    spiderGenerations(cellAt(2, 2), SpiderSurprise::Stacked);
    spiderGenerations(vacated(2, 0), static_cast<SpiderSurprise>(2));
    EXPECT_EQ(codePicture(), "46 48 48/46 46 14/46 46 48");

    // One that is torn while it is being spun never shows.
    wearLayer(cellAt(2, 2));
    runFor(1.3f);
    EXPECT_TRUE(cellAt(0, 1)->_BlockOuterSprite().activeSelf());
    EXPECT_FALSE(cellAt(2, 2)->_BlockOuterSprite().activeSelf());
    expectSoundBoard();
}

// The spun copy shows only the cells that took the web, and the puff of silk sits amid them.
TEST(Webs, SpinOnlyWhatTheyCoverAndPuffAmidIt) {
    struct Case {
        SpiderSurprise shape;
        CellPos from;
        std::vector<std::string> threads;
        Vec2 burstFromFirst;  // in cells, or in the nudge where a pair has lost its half
        bool turned;
    };
    // Threads are named by row and column from the first cell. A square begun in the right column
    // keeps "web00" and "web10", so its burst sits half a cell towards the next row.
    const Case cases[] = {
        {SpiderSurprise::Square, {0, 0}, {"web00", "web01", "web10", "web11"}, {0.5f, 0.5f}, false},
        {SpiderSurprise::Square, {0, 1}, {"web00", "web10"}, {0, 0.5f}, false},
        {SpiderSurprise::Square, {1, 0}, {"web00", "web01"}, {0.5f, 0}, false},
        {SpiderSurprise::Square, {1, 1}, {"web00"}, {0, 0}, false},
        {SpiderSurprise::Stacked, {0, 0}, {"web00", "web10"}, {0, 0.5f}, true},
        {SpiderSurprise::Stacked, {1, 0}, {"web00"}, {0, -0.12f}, true},
        {SpiderSurprise::SideBySide, {0, 1}, {"web00"}, {0.12f, 0}, false},
        {SpiderSurprise::OneCell, {1, 1}, {"web00"}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.shape) << " at " << c.from.row << "," << c.from.column);
        buildBoard("1 2 / 3 4");
        const Vec2 first = cellAt(c.from.row, c.from.column)->position();
        // Measured from the board, sign included, so half a step points to the next row whichever
        // way y runs.
        const Vec2 step{cellAt(0, 1)->position().x - cellAt(0, 0)->position().x,
                        cellAt(1, 0)->position().y - cellAt(0, 0)->position().y};
        // Empties the record of sounds, so that the count further down is of this web alone.
        audio::takeStarted();
        spiderGenerations(cellAt(c.from.row, c.from.column), c.shape);

        const Ref<Object> web = Object::findActive("SpunWeb");
        ASSERT_TRUE(web);
        std::vector<std::string> threads;
        for (const Ref<Object>& thread : web->child("threads").children()) threads.push_back(thread->name);
        EXPECT_EQ(threads, c.threads);

        const Ref<Object> burst = Object::findActive("WebBurst");
        ASSERT_TRUE(burst);
        // The values come from the same literals as in the table, so comparing floats exactly is
        // sound here.
        const bool nudged = c.burstFromFirst.x == 0.12f || c.burstFromFirst.y == -0.12f;
        const Vec2 expected =
            nudged ? first + c.burstFromFirst : first + Vec2(c.burstFromFirst.x * step.x, c.burstFromFirst.y * step.y);
        EXPECT_NEAR(burst->position.x, expected.x, 1e-4f);
        EXPECT_NEAR(burst->position.y, expected.y, 1e-4f);
        EXPECT_EQ(burst->rotation, c.turned ? 270 : 0);
        runFor(1.3f);
        EXPECT_EQ(std::ranges::count(audio::takeStarted(), "webRelease"), 1);
        EXPECT_FALSE(Object::findActive("SpunWeb"));
        EXPECT_FALSE(Object::findActive("WebBurst"));
    }

    // A cell that takes no web still hears the spider spin; an id of no shape makes nothing.
    buildBoard("1 12");
    audio::takeStarted();
    spiderGenerations(cellAt(0, 1), SpiderSurprise::OneCell);
    spiderGenerations(cellAt(0, 0), static_cast<SpiderSurprise>(4));
    EXPECT_EQ(codePicture(), "46 46");
    runFor(1.3f);
    EXPECT_EQ(std::ranges::count(audio::takeStarted(), "webRelease"), 1);
}

TEST(Webs, OneSpunOverTheCellThatAnotherSpiderHasJustLeftComesOffCleanly) {
    buildBoard("1 2 3");
    vacated(0, 1);
    spiderGenerations(vacated(0, 0), SpiderSurprise::SideBySide);
    // The middle cell is already covered by the pair. The second web must not lie on top as
    // another layer: a single wear has to bring the cell back to 46.
    spiderGenerations(cellAt(0, 1), SpiderSurprise::OneCell);
    wearLayer(cellAt(0, 1));
    EXPECT_EQ(codePicture(), "48 46 46");
}

TEST(Webs, GooAndWebGiveBackTheJellyBeneathThem) {
    buildBoard("1:42 2 3");
    spiderGenerations(cellAt(0, 0), SpiderSurprise::OneCell);
    curse(0, 0, 101, Boss);
    curse(0, 0, 102, Boss);  // on goo, it changes nothing
    // Layers come off in the reverse of the order they were laid: the goo gives back the web, and
    // the web the double jelly.
    for (const CellCode next : {CellCode::Web, CellCode::DoubleJelly}) {
        wearLayer(cellAt(0, 0));
        EXPECT_EQ(cellAt(0, 0)->_BlockType, next);
        EXPECT_FALSE(cellAt(0, 0)->layerObject());
    }
}

}  // namespace
}  // namespace puffmere
