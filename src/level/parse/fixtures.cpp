// What is fixed to the cells: walls, teleports, gummies, positive areas, and the exits of travelling pieces.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "level/parse/places.h"
#include "level/parse/readers.h"
#include "level/teleport_chains.h"

namespace puffmere::parse {
namespace {

constexpr int toughestWall = 2;
constexpr int defaultRobotExitColumns = 9;

struct GummySize {
    int rows;
    int columns;
};

// Indexed by the gummy's number less 1: gummy 2 is 3 rows by 2 columns.
constexpr std::array<GummySize, 3> gummySizes{{{2, 2}, {3, 2}, {3, 3}}};

void readWalls(const Element& root, BoardLayout& board) {
    for (const Element& stick : root.descendants("Stick")) {
        WallSetup wall;
        // A value that is no number is reported under its own element, such as Block1Row, but a
        // cell off the board under the Stick.
        wall.first = onBoard(board, {stick["Block1Row"].integer(), stick["Block1Col"].integer()}, stick);
        wall.second = onBoard(board, {stick["Block2Row"].integer(), stick["Block2Col"].integer()}, stick);
        wall.breakable = stick["IsBreakable"].boolean();
        // The upper bound depends on the wall, so IsBreakable is read first. A Count of 5 becomes
        // 2 on a breakable wall and 1 on another; 0 or a missing Count becomes 1.
        wall.hits = std::clamp(stick["Count"].integerOr(1), 1, wall.breakable ? toughestWall : 1);
        board.walls.push_back(wall);
    }
}

void readTeleports(const Element& list, BoardLayout& board) {
    if (!list) return;
    const auto cellNamed = [&](const std::string& name) {
        const std::vector<std::string> parts = split(name, '_');
        if (parts.size() < 2) list.fail(fmt::format("\"{}\" is not a row and a column joined by _", name));
        return onBoard(board, {list.integerFrom(parts[0]), list.integerFrom(parts[1])}, list);
    };
    // The names are taken in pairs: "0_1;5_1" is one teleport made of row 0, column 1 and row 5,
    // column 1. The loop tests i + 1, so a last name without a partner is not read.
    const std::vector<std::string> names = split(list.text(), ';');
    for (std::size_t i = 0; i + 1 < names.size(); i += 2) {
        board.teleports.push_back({cellNamed(names[i]), cellNamed(names[i + 1])});
    }
    // A loop can run through several teleports, so the test waits until the whole list is on the
    // board.
    if (teleportsFormLoop(board)) list.fail("the teleports form a loop");
}

void readGummies(const Element& root, BoardLayout& board) {
    const Element rowList = root["GummyBlockX"];
    if (!rowList) return;
    const std::vector<int> rows = rowList.integers();
    // Asking for rows.size() items makes every index of the loop below valid in all three lists.
    // Longer lists pass, and their surplus is ignored.
    const std::vector<int> columns = root["GummyBlockY"].integers(rows.size());
    const std::vector<int> shapes = root["GummyId"].integers(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Gummies count from 1. The test comes before the subtraction below, which keeps the index
        // within 0 to 2.
        if (shapes[i] < 1 || shapes[i] > std::ssize(gummySizes)) {
            root["GummyId"].fail(fmt::format("there is no gummy {}", shapes[i]));
        }
        const GummySize size = gummySizes[static_cast<std::size_t>(shapes[i] - 1)];
        board.gummies.push_back(
            {shapes[i], wholeRectangle(board, {rows[i], columns[i]}, size.rows, size.columns, rowList)});
    }
}

void readPositiveAreas(const Element& root, BoardLayout& board) {
    const Element rowList = root["posAreaX"];
    if (!rowList) return;
    const std::vector<int> rows = rowList.integers();
    const std::vector<int> columns = root["posAreaY"].integers(rows.size());
    const std::vector<int> widths = root["posAreaWidth"].integers(rows.size());
    const std::vector<int> heights = root["posAreaHeight"].integers(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows come before columns in the call, so the height is passed ahead of the width. An
        // area with a width or height below 1 is still added, with no cells.
        board.positiveAreas.push_back(wholeRectangle(board, {rows[i], columns[i]}, heights[i], widths[i], rowList));
    }
}

std::vector<int> firstColumns(int count) {
    std::vector<int> columns(static_cast<std::size_t>(count));
    std::iota(columns.begin(), columns.end(), 0);
    return columns;
}

enum class ColumnEnd { Top, Bottom };

// For each column that has one, the cell nearest to that end on which a piece can stand.
std::vector<CellPos> endCells(const BoardLayout& board, const std::vector<int>& columns, ColumnEnd end) {
    std::vector<CellPos> cells;
    for (const int column : columns) {
        for (int step = 0; step < board.rows; ++step) {
            // Steps count from the chosen end: on nine rows, Bottom visits rows 8, 7 and so on up
            // to 0.
            const CellPos pos{end == ColumnEnd::Top ? step : board.rows - 1 - step, column};
            // This depends on the order of CellCode: every code up to JamSource counts as a cell
            // where no piece can stand. A column made up of such cells adds nothing to the result.
            if (board.at(pos).codeAtStart() <= CellCode::JamSource) continue;
            cells.push_back(pos);
            break;
        }
    }
    return cells;
}

// A column that ends in a teleport carries on elsewhere, so nothing leaves the board there.
std::vector<CellPos> exitCells(const BoardLayout& board, const std::vector<int>& columns, ColumnEnd end) {
    const TeleportEnd carriesOn = end == ColumnEnd::Bottom ? TeleportEnd::Entry : TeleportEnd::Exit;
    std::vector<CellPos> cells = endCells(board, columns, end);
    // Runs on the end cells already found, so a column that ends in such a teleport loses its exit
    // instead of moving it to the next cell.
    std::erase_if(cells, [&](CellPos pos) { return teleportEndAt(board, pos) == carriesOn; });
    return cells;
}

void readIngredientColumns(const Element& root, BoardLayout& board) {
    if (const Element list = root["IngredientExitCol"]; list.hasText()) {
        const std::vector<int> columns = list.integers();
        for (const int column : columns) {
            // Row 0 exists on every board that readBoardSize returns, so this tests the column
            // alone. It must come before endCells, which looks up cells in these columns.
            if (!board.contains({0, column})) list.fail(fmt::format("column {} is not on the board", column));
        }
        board.ingExit = endCells(board, columns, ColumnEnd::Bottom);
    }
    // Covers a missing or empty list, and also a list whose columns have no cell where a piece can
    // stand.
    if (board.ingExit.empty()) board.ingExit = endCells(board, firstColumns(board.columns), ColumnEnd::Bottom);

    const Element entries = root["IngredientEntryCol"];
    board.ingEntryColumns = entries.hasText() ? entries.integers() : firstColumns(board.columns);
}

// The items are compared as text: " 3" names no column.
std::vector<int> robotExitColumns(const Element& list, const BoardLayout& board) {
    if (!list.hasText()) return firstColumns(std::min(board.columns, defaultRobotExitColumns));
    const std::vector<std::string> names = list.items();
    std::vector<int> columns = firstColumns(board.columns);
    // The board's columns are filtered by the list, not the other way round. So "3,1,3" gives 1
    // and 3, in that order and once each, and a number beyond the board drops out without an
    // error.
    std::erase_if(columns, [&](int column) { return std::ranges::count(names, std::to_string(column)) == 0; });
    return columns;
}

}  // namespace

void readFixtures(const Element& root, BoardLayout& board) {
    readWalls(root, board);
    readTeleports(root["teleportBlocks"], board);
    readGummies(root, board);
    readPositiveAreas(root, board);
}

// Must run after the cell codes and teleports are on the board, since the exits are worked out
// from both. The two flags in `creatures` decide which exits are filled in; the ingredient columns
// are read for every level.
void readExits(const Element& root, const CreatureSettings& creatures, BoardLayout& board) {
    readIngredientColumns(root, board);
    if (creatures.isCandyBagLevel)
        board.candyBagExits = exitCells(board, firstColumns(board.columns), ColumnEnd::Bottom);
    if (creatures.isMovingObjectLevel) {
        board.robotExitsBottom =
            exitCells(board, robotExitColumns(root["movingObjBottomExitCol"], board), ColumnEnd::Bottom);
        board.robotExitsTop = exitCells(board, robotExitColumns(root["movingObjTopExitCol"], board), ColumnEnd::Top);
    }
}

}  // namespace puffmere::parse
