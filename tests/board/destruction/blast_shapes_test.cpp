/*
 * Draws a five by five board as text, asks which cells a square blast reaches and writes the
 * answer back as a picture to compare. A second test fixes the order of the returned cells,
 * because specials caught in the blast go off in that order.
 */
#include "board/destruction/blast_shapes.h"

#include "support/test.h"

namespace puffmere {
namespace {

// Five rows of five, joined by "/": "o" is sheltering glass. In the answer "x" marks what a blast on the middle
// reaches.
std::string reachOf(std::string_view picture, int size) {
    // A row takes six characters, five cells and the slash, so row 1, column 2 is character 8.
    const auto indexOf = [](CellPos pos) { return static_cast<std::size_t>(pos.row) * 6 + pos.column; };
    const BlastGround ground{5, 5, [&](CellPos pos) { return picture[indexOf(pos)] == 'o'; }};
    std::string reached = "...../...../...../...../.....";
    for (const CellPos pos : squareCells(ground, {2, 2}, size)) reached[indexOf(pos)] = 'x';
    return reached;
}

TEST(BlastShapes, SquaresSpreadAroundGlassButNotThroughIt) {
    struct Case {
        std::string_view glass;
        int size;
        std::string_view reached;
    };
    // Glass is itself reached but shelters what lies behind it: in the fourth case (1,2) is marked
    // and (0,2) is not. An even size reaches further down and right, so size 4 covers rows and
    // columns 1 to 4. Size 2 yields nothing.
    const Case cases[] = {
        {"...../..o../...../...../.....", 3, "...../.xxx./.xxx./.xxx./....."},
        {"...../..o../.o.../...../.....", 3, "...../..xx./.xxx./.xxx./....."},
        {"...../..o../.o.o./...../.....", 5, "...../..x../.xxx./xxxxx/xxxxx"},
        {"...../..o../...../...../.....", 5, "xx.xx/xxxxx/xxxxx/xxxxx/xxxxx"},
        {"...../..o../.o.o./..o../.....", 4, "...../.xxxx/.xxxx/.xxxx/.xxxx"},
        {"...../...../...../...../.....", 2, "...../...../...../...../....."},
    };
    for (const Case& c : cases) EXPECT_EQ(reachOf(c.glass, c.size), c.reached) << c.glass;
}

// Specials in the area fire in this order.
TEST(BlastShapes, SquaresListEachArmFromItsFarEnd) {
    const std::vector<CellPos> three{{1, 1}, {0, 0}, {0, 2}, {0, 1}, {2, 0}, {2, 2}, {2, 1}, {1, 0}, {1, 2}};
    EXPECT_EQ(squareCells({3, 3}, {1, 1}, 3), three);
    // Cells beyond the board are dropped. In the last arm (0,2) still comes before the nearer
    // (0,1).
    const std::vector<CellPos> corner{{0, 0}, {1, 2}, {1, 1}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 2}, {0, 1}};
    EXPECT_EQ(squareCells({9, 9}, {0, 0}, 5), corner);
}

}  // namespace
}  // namespace puffmere
