/*
 * Checks, on small boards built from text, how cells are linked and drawn, how the factory turns
 * level codes into pieces with colours and values, and how the pool lends pieces and takes them
 * back. Grid, factory, pool and piece lists are reached through global accessors, so each test
 * first calls buildBoard to set the state it reads. Pieces pass from the factory or the pool into
 * a cell and, once recycled, into the pool's _GarbageList.
 */
#include <set>

#include "board/model/board_check.h"
#include "board/model/cell_groups.h"
#include "board/model/piece.h"
#include "board/model/piece_factory.h"
#include "board/model/piece_lists.h"
#include "board/model/piece_pool.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/scene/templates.h"
#include "level/piece_code.h"
#include "support/board_fixture.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

std::string labelAt(int row, int column) { return pieceAt(row, column)->part("counter").get<Text>().text(); }

// A layer that is switched off counts as showing nothing, whatever sprite it still holds.
std::string shown(const Object& layer) { return layer.activeSelf() ? layer.get<Sprite>().sprite() : ""; }

TEST(Grid, LinksAndFindsItsCells) {
    buildBoard("1 ~ 2 / 3 4 5");
    // ElementsAre also fixes the order of the links: left and right come before upper or lower,
    // and sides off the board are left out. The ~ cell is linked like the others.
    EXPECT_THAT(cellAt(0, 0)->_AdjacentBlocks, ElementsAre(cellAt(0, 1), cellAt(1, 0)));
    EXPECT_THAT(cellAt(1, 1)->_AdjacentBlocks, ElementsAre(cellAt(1, 0), cellAt(1, 2), cellAt(0, 1)));
    EXPECT_EQ(cellAt(1, 1)->_RightUpperAdjacentBlock, cellAt(0, 2));
    EXPECT_EQ(grid().cellAt(Vec2(cellAt(1, 2)->worldPosition()) + 0.3f), cellAt(1, 2));
    EXPECT_EQ(grid().cellAt({2, 0}), nullptr);

    EXPECT_EQ(grid().GetBlockFromCandy(pieceAt(1, 1)), cellAt(1, 1));
    // A pooled piece stands in no cell, so the lookup gives null, as it does for a null piece.
    EXPECT_EQ(grid().GetBlockFromCandy(piecePool()._GarbageList.front()), nullptr);
    EXPECT_EQ(grid().GetBlockFromCandy(nullptr), nullptr);
}

TEST(Grid, TheCheckFindsAPieceThatTwoCellsOrTheCellAndThePoolHold) {
    buildBoard("1 2 3 / 4 5 1");
    expectSoundBoard();
    const Ref<Piece> twice = pieceAt(0, 0), pooled = pieceAt(1, 1), replaced = pieceAt(0, 2), lost = pieceAt(1, 2);
    cellAt(0, 2)->_Candy = twice;
    piecePool()._GarbageList.push_back(pooled);
    cellAt(1, 2)->_Candy = {};
    const auto name = [](int row, int column) { return cellAt(row, column)->_Block->name; };
    // The shared piece is reported at the later cell, (0, 2), not at (0, 0). The last two messages
    // are for replaced and lost, which are still drawn though no cell holds them.
    EXPECT_THAT(checkBoard(), ElementsAre(fmt::format("cell {}: its piece is in another cell too", name(0, 2)),
                                          fmt::format("cell {}: its piece is in the pool too", name(1, 1)),
                                          "a piece of kind 0 is drawn and is in no cell",
                                          "a piece of kind 0 is drawn and is in no cell"));
    // Put right, so that the level can end.
    cellAt(0, 2)->_Candy = replaced;
    // Takes off exactly the entry pushed above, so the pool must not change in between.
    piecePool()._GarbageList.pop_back();
    cellAt(1, 2)->_Candy = lost;
    expectSoundBoard();
}

TEST(Grid, ACellShowsItsCode) {
    buildBoard("1:4 2:33");
    BlockManager& stone = *cellAt(0, 0);
    EXPECT_EQ(shown(stone._BlockOuterSprite()), "FourthStoneBlock");
    stone.setCode(CellCode::Jelly);
    EXPECT_EQ(shown(stone._BlockOuterSprite()), "");

    // Both fields are set before setCode, whose result depends on them: layerKind picks the sticky
    // layer object and the former type the Jelly sprite inside.
    stone.formarBlockType = CellCode::Jelly;
    stone.layerKind = LayerKind::Sticky;
    stone.setCode(CellCode::Layer2);
    EXPECT_EQ(stone.layerObject()->name, "stickyLayerObj");
    EXPECT_EQ(shown(stone._BlockInnerSprite()), "Jelly");

    BlockManager& layered = *cellAt(0, 1);
    EXPECT_TRUE(layered.layerObject()->findDeep("pip4")->activeSelf());
    EXPECT_FALSE(layered.layerObject()->findDeep("pip5")->activeSelf());
    layered.setCode(CellCode::Plain);
    EXPECT_FALSE(layered.layerObject());
}

TEST(PieceFactory, MakesEveryKindAndThePoolTakesItBackPlain) {
    buildBoard("1 2");
    BlockManager* cell = cellAt(0, 0);
    // These three kinds have no level code, so the loop over the codes would miss them.
    std::vector<PieceSpec> specs{{PieceKind::TimerBomb}, {PieceKind::Cross}, {PieceKind::Sucker}};
    constexpr int lastPieceCode = 142;
    for (int code = 1; code <= lastPieceCode; ++code) specs.push_back(pieceOf(static_cast<PieceCode>(code)));
    std::erase_if(specs, [](PieceSpec spec) { return spec.variant == PieceVariant::PlusCell; });

    for (const PieceSpec spec : specs) {
        SCOPED_TRACE(number(spec.kind));
        pieceFactory().Generate(cell, spec);
        const Ref<Piece> piece = cell->_Candy;
        EXPECT_EQ(piece->kind, spec.kind);
        if (spec.colour != Colour::Any) EXPECT_EQ(piece->colour, spec.colour);
        expectSoundBoard();

        // Recycled twice on purpose: the pool must hold the piece once, without the parts of its
        // former kind.
        piecePool().RecycleThisCandy(cell->release());
        piecePool().RecycleThisCandy(piece);
        runFor(0.25f);
        EXPECT_EQ(std::ranges::count(piecePool()._GarbageList, piece), 1);
        EXPECT_EQ(piece->object().childCount(), 0);
        EXPECT_EQ(piece->family, Family::Balloon);
        cell->receive(piecePool().GetNewCandy());
        cell->_Candy->object().setXY(cell->position());
    }
    expectSoundBoard();
}

// A kind's facts lie in several tables; each kind has its row in every one: a level code that places it, and a look.
TEST(PieceFactory, EveryKindHasItsRowInEveryTable) {
    buildBoard("1");
    constexpr int lastPieceCode = 142;
    // Those that come about in play, or from a cell's own code, rather than from a piece's.
    std::set<PieceKind> placed{PieceKind::TimerBomb, PieceKind::Cross, PieceKind::Sucker,
                               PieceKind::Plus,      PieceKind::Plane, PieceKind::OpenLocker};
    // Several codes can give one kind, as 105 and 106 do, hence a set.
    for (int code = 1; code <= lastPieceCode; ++code) placed.insert(pieceOf(static_cast<PieceCode>(code)).kind);
    for (int number = 0; number < pieceKindLimit; ++number) {
        if (number == 26 || number == 30) continue;  // no piece has these
        const auto kind = static_cast<PieceKind>(number);
        SCOPED_TRACE(number);
        EXPECT_TRUE(placed.contains(kind)) << "no level code places it";
        if (kind == PieceKind::Plain) continue;  // a plain balloon is its sprite alone
        // Stops the test here on a throw, because the next line calls lookTemplate again outside
        // the guard.
        ASSERT_NO_THROW(lookTemplate(kind)) << "it has no look";
        EXPECT_TRUE(hasTemplate(lookTemplate(kind))) << lookTemplate(kind);
    }
}

TEST(PieceFactory, HandsOutTheLevelsValuesInOrder) {
    buildBoard("35 36 1 / 84 84 84 / 115 116 90",
               tag("LockCounter", "7,120") + tag("beetleMoveCount", "2,4") + tag("RocketDir", "3"));
    EXPECT_EQ(labelAt(0, 0), "7");
    EXPECT_EQ(pieceAt(0, 1)->values.total, 120);
    EXPECT_EQ(pieceAt(2, 2)->values.direction, 3);
    EXPECT_EQ(pieceLists().movingDownObjectList.size(), 2u);

    // The level lists two lock counters, 7 and 120, and both are used up, so this third lock gets
    // 5.
    pieceFactory().Generate(cellAt(0, 2), {PieceKind::Lock});
    EXPECT_EQ(labelAt(0, 2), "5");
    pieceFactory().Generate(cellAt(0, 2), {PieceKind::ExtraMoves}, {.value = 12});
    EXPECT_EQ(labelAt(0, 2), "+12");
    // The third lock is gone from the list, since ExtraMoves has replaced it in its cell.
    EXPECT_THAT(pieceLists().LockContainer, ElementsAre(pieceAt(0, 0), pieceAt(0, 1)));

    EXPECT_EQ(pieceAt(1, 0)->values.moveCounter, 2);
    pieceFactory().Generate(cellAt(0, 2), {PieceKind::Jumper});
    EXPECT_EQ(pieceAt(0, 2)->values.moveCounter, 4);
}

TEST(PieceFactory, DecidesWhatMatchesWhat) {
    buildBoard("1 28 42 / 11 11 50 / 83 83 21:41 / 21:14 92 2");
    // Kind alone does not decide: a plain 1 matches the pieces of codes 28 and 42.
    EXPECT_TRUE(matches(*pieceAt(0, 0), *pieceAt(0, 1)));
    EXPECT_TRUE(matches(*pieceAt(0, 0), *pieceAt(0, 2)));
    EXPECT_TRUE(matches(*pieceAt(1, 0), *pieceAt(1, 1)));
    EXPECT_FALSE(matches(*pieceAt(1, 1), *pieceAt(1, 2)));
    EXPECT_TRUE(matches(*pieceAt(2, 0), *pieceAt(2, 1)));
    EXPECT_THAT(pieceLists().colorBlastContainer, ElementsAre(pieceAt(2, 2)));
    EXPECT_THAT(cellGroups().PlusPowerBlocks, ElementsAre(cellAt(3, 1)));
    EXPECT_EQ(cellAt(3, 1)->_BlockType, CellCode::OpenGap);
}

// Of the colours that fall, the teddy takes the second.
TEST(PieceFactory, CopesWithFewColoursAndWithEmptyCells) {
    buildBoard("83 _", coloursText("9", {"0,0,40,0,0,30,30"}));
    // Only the third, sixth and seventh shares are above zero, so the second colour that falls is
    // the sixth, Red.
    EXPECT_EQ(pieceAt(0, 0)->colour, Colour::Red);
    // Generating into a cell without a piece must leave it empty.
    pieceFactory().Generate(cellAt(0, 1), {.kind = PieceKind::Star, .variant = PieceVariant::StarTarget});
    pieceFactory().Generate(cellAt(0, 1), {PieceKind::Sucker});
    EXPECT_EQ(boardPicture(), "k22 _");
}

TEST(PiecePool, RecolouringHandsTheOldColourToASparePiece) {
    buildBoard("3| 11");
    PieceList& spares = piecePool()._GarbageList;
    spares.clear();
    // Orange comes first so that the first Green spare is at index 1, not simply at the front.
    for (const Colour colour : {Colour::Orange, Colour::Green, Colour::Green}) piecePool().GenerateGarbaseCandy(colour);

    // Recolouring the rock must leave the spare alone; only the purple stripe below hands its
    // colour to the first Green spare.
    piecePool().changeCandyColor(pieceAt(0, 1), Colour::Green);
    EXPECT_EQ(spares[1]->colour, Colour::Green);
    piecePool().changeCandyColor(pieceAt(0, 0), Colour::Green);
    EXPECT_EQ(shown(pieceAt(0, 0)->part("body")), "Candy_5_Stripe_Up");
    EXPECT_EQ(spares[1]->colour, Colour::Purple);
    EXPECT_EQ(spares[2]->colour, Colour::Green);

    spares.clear();
    // With no spares left, the pool still has to give a live piece.
    EXPECT_TRUE(piecePool().GetNewCandy()->object().active());
}

}  // namespace
}  // namespace puffmere
