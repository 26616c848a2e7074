/*
 * Checks how scanColumn and columnHasFall read one column, without building a board. column()
 * spells the column as signs, top cell first, so row 0 is the first sign that isn't "=". The
 * results are compared as ordered lists, so the order of drops matters as well as their ends.
 */
#include "board/model/column_scan.h"

#include "support/test.h"

namespace puffmere {
namespace {

// From the top. "o" balloon, "_" empty, "~" and "#" gaps, "L" lock, "D" dart, "S" star, "R" a ring's cell, "w" a
// balloon under wire, "e" empty wire, "B" a bag under wire; "=" puts a wall below the cell before it.
std::vector<ColumnCell> column(std::string_view signs) {
    using enum CellCode;
    const std::map<char, ColumnCell> cells{{'o', {Plain, PieceKind::Plain}},
                                           {'_', {Empty}},
                                           {'~', {OpenGap}},
                                           {'#', {ClosedGap}},
                                           {'L', {Plain, PieceKind::Lock}},
                                           {'D', {Plain, PieceKind::Dart}},
                                           {'S', {Plain, PieceKind::Star}},
                                           {'R', {.code = EmptyStone1, .grouped = true}},
                                           {'w', {Wire, PieceKind::Plain}},
                                           {'e', {Wire}},
                                           {'B', {Wire, PieceKind::CandyBag}}};
    std::vector<ColumnCell> result;
    for (const char sign : signs) {
        if (sign == '=') {
            // A wall amends the cell pushed last, so a string must not begin with "=".
            result.back().wallBelow = true;
        } else {
            // at() throws on an unknown sign, so a mistyped column fails its test.
            result.push_back(cells.at(sign));
        }
    }
    return result;
}

TEST(ColumnScan, DropsPiecesAsFarAsTheyCanGo) {
    struct Case {
        std::string_view column;
        std::vector<Drop> drops;
        // Rows left empty with nothing above them that stops a fall, lowest first.
        std::vector<std::size_t> open;
        // Rows left empty beneath a stop such as a lock, wall or closed gap, lowest first.
        std::vector<std::size_t> blocked;
    };
    // In "oo__" the lower balloon goes first, 1 to 3, which frees the way for 0 to 2. In "o_=_"
    // the wall under row 1 ends the fall there and cuts off row 2.
    const Case cases[] = {
        {"oo__", {{1, 3}, {0, 2}}, {1, 0}, {}},
        {"o~_", {{0, 2}}, {0}, {}},
        {"oD_", {{0, 2}}, {0}, {}},
        {"oR_", {{0, 2}}, {0}, {}},
        {"o#_", {}, {}, {2}},
        {"_L__", {}, {0}, {3, 2}},
        {"ow_", {}, {}, {2}},
        {"oB_", {}, {}, {2}},
        {"o_=_", {{0, 1}}, {0}, {2}},
        {"oD=_", {}, {}, {2}},
        {"o~=_", {}, {}, {2}},
        {"oe=_", {}, {}, {2}},
        {"Lo_", {{1, 2}}, {}, {1}},
    };
    for (const Case& c : cases) {
        const ColumnScan scan = scanColumn(column(c.column));
        EXPECT_EQ(scan.drops, c.drops) << c.column;
        EXPECT_EQ(scan.open, c.open) << c.column;
        EXPECT_EQ(scan.blocked, c.blocked) << c.column;
    }
}

TEST(ColumnScan, StopsAtARefusedDrop) {
    const ColumnScan scan = scanColumn(column("oo__"), [](Drop drop) { return drop.from == 1; });
    EXPECT_EQ(scan.drops, (std::vector<Drop>{{1, 3}}));
    // The balloon refused its drop stays in row 0, yet rows 2 and 1 count as open.
    EXPECT_THAT(scan.open, testing::ElementsAre(2, 1));
}

TEST(ColumnScan, TheFallTestOnlyGuesses) {
    // "oD=_" passes here although the full scan above finds no drop in it.
    for (const char* signs : {"o_", "_L", "eo", "S_", "oD=_"}) EXPECT_TRUE(columnHasFall(column(signs))) << signs;
    for (const char* signs : {"oo", "oL_", "D_", "_=o_", "o=_", "~_"})
        EXPECT_FALSE(columnHasFall(column(signs))) << signs;
}

}  // namespace
}  // namespace puffmere
