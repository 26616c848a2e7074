// Which cells the bot expects a special, or a pair of them, to hit.
#include <gtest/gtest.h>

#include <functional>

#include "bot/forecast.h"

namespace puffmere::bot {
namespace {

using enum PieceKind;

// An empty board of open cells, with nothing to fall, and a special or two near its middle.
Sight emptyBoard(int rows, int columns) {
    // Cells lie in one flat list of rows times columns, which must have its size before at() is
    // used.
    Sight sight{.rows = rows, .columns = columns};
    sight.cells.resize(static_cast<std::size_t>(rows * columns));
    for (SeenCell& cell : sight.cells) cell.open = cell.matchable = true;
    return sight;
}

// Each special is red, so a pair differs by kind alone and colour cannot explain a difference
// between cases.
void place(Sight& sight, CellPos pos, PieceKind kind) {
    sight.at(pos).piece = {.present = true, .kind = kind, .colour = Colour::Red};
}

TEST(BotForecast, ASpecialHitsTheCellsOfItsShapeAndNoOthers) {
    struct Case {
        std::string_view what;
        PieceKind kind;
        std::optional<PieceKind> partner;  // swapped in from the left
        // Takes distances from the centre without their sign, so a shape described here is the
        // same above and below, left and right.
        std::function<bool(int down, int across)> reaches;
    };
    const std::vector<Case> cases{
        {"a vertical stripe", StripeVertical, {}, [](int, int across) { return across == 0; }},
        {"a horizontal stripe", StripeHorizontal, {}, [](int down, int) { return down == 0; }},
        {"a wrapper", Wrapper, {}, [](int down, int across) { return down <= 1 && across <= 1; }},
        {"a plus", Plus, {}, [](int down, int across) { return down == 0 || across == 0; }},
        {"a cross", Cross, {}, [](int down, int across) { return down == across; }},
        {"two stripes", StripeVertical, StripeHorizontal,
         [](int down, int across) { return down == 0 || across == 0; }},
        {"two wrappers", Wrapper, Wrapper, [](int down, int across) { return down <= 2 && across <= 2; }},
        {"a stripe and a wrapper", StripeVertical, Wrapper,
         [](int down, int across) { return down <= 1 || across <= 1; }},
        {"a wrapper and a plus", Wrapper, Plus,
         [](int down, int across) { return down == 0 || across == 0 || (down <= 2 && across <= 2); }},
        {"a horizontal stripe and a plus", StripeHorizontal, Plus, [](int down, int) { return down <= 1; }},
    };
    // Two wrappers reach two cells each way, rows 2 to 6 and columns 1 to 5 around the centre,
    // which leaves a row or column out of reach on every side. A smaller board would not show a
    // shape that reaches too far.
    constexpr int rows = 8, columns = 7;
    const CellPos centre{4, 3}, left{4, 2};
    for (const Case& one : cases) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // A fresh board for each cell keeps the pull of the last one from adding to this
                // forecast.
                Sight sight = emptyBoard(rows, columns);
                place(sight, centre, one.kind);
                if (one.partner) place(sight, left, *one.partner);
                // Only this cell is worth hitting.
                sight.at({row, column}).pull = 1;
                // A special alone is tapped, a move with no second cell; a pair is swapped from
                // the left cell into the centre, so the shape is measured from where the swap
                // ends.
                const Move move = one.partner ? Move{left, centre} : Move{centre};
                const bool pair = one.partner.has_value();
                // The left cell counts as hit for a pair whatever its shape says. In the pairs
                // listed the shape covers it too, at down 0 and across 1.
                const bool expected = one.reaches(std::abs(row - centre.row), std::abs(column - centre.column)) ||
                                      (pair && CellPos{row, column} == left);
                // No forecast becomes -1 and so counts as a miss, like 0. Comparing both ways
                // catches a cell hit outside the shape as well as one missed inside it: for two
                // wrappers, row 2, column 5 must be hit and row 1, column 5 must not.
                EXPECT_EQ(forecast(sight, move, 0).value_or(-1) > 0, expected)
                    << one.what << " at row " << row << ", column " << column;
            }
        }
    }
}

}  // namespace
}  // namespace puffmere::bot
