#include "board/matching/runs.h"

#include "matching_fixture.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

TEST(Runs, GoOutwardsFromTheCellRowFirst) {
    buildBoard("2 3 1 3 2/1 1 1 1 1/2 3 1 3 2");
    EXPECT_THAT(GetAllMatchedAdjacentCandys(cellAt(1, 2)),
                ElementsAre(ElementsAre(cellAt(1, 3), cellAt(1, 4), cellAt(1, 1), cellAt(1, 0)),
                            ElementsAre(cellAt(2, 2), cellAt(0, 2))));
}

TEST(Runs, JoinOnlyWhatMayMatch) {
    const std::pair<const char*, bool> rows[] = {
        {"1 1| 1*", true},     {"1 28 42", true},    // specials; a gift and a key
        {"1 1:41 1:16", true},                       // under a wire and two layers
        {"11 11 11", true},    {"1 1 11", false},    // rocks match only rocks
        {"1 1:17 1", false},   {"1 1:14 1", false},  // three layers; stone
        {"1 _ 1", false},      {"1 35 1", false},    // a lock
        {"21 1 1", false},     {"9 9 9", false},     // a colour blast; shells
    };
    for (const auto& [row, matched] : rows) {
        buildBoard(row);
        EXPECT_EQ(!GetAllMatchedAdjacentCandys(cellAt(0, 0)).empty(), matched) << row;
    }
}

TEST(Runs, GooHidesAPieceThatWasAlreadyCovered) {
    buildBoard("1 1 1:15");
    cellAt(0, 2)->layerKind = LayerKind::Sticky;
    EXPECT_EQ(shapeOf(GetAllMatchedAdjacentCandys(cellAt(0, 0))), MatchShape::Three);
    cellAt(0, 2)->formarBlockType = CellCode::Stone2;
    EXPECT_EQ(shapeOf(GetAllMatchedAdjacentCandys(cellAt(0, 0))), MatchShape::None);
}

}  // namespace
}  // namespace puffmere
