// The cell grid, the piece grid and the static pieces.
#include <fmt/format.h>

#include "level/parse/readers.h"

namespace puffmere::parse {
namespace {

constexpr std::size_t mostRowsOrColumns = 9;

CellCode cellCodeFrom(const Element& row, int value) {
    const auto code = static_cast<CellCode>(value);
    // The range is tested first, so layersOf is asked only about codes within it. A code whose
    // cover is Web is refused even though it lies in range.
    if (value < 0 || value >= cellCodeLimit || layersOf(code).cover == Cover::Web) {
        row.fail(fmt::format("{} is not a cell code", value));
    }
    return code;
}

void markOccupants(const CageSettings& cages, BoardLayout& board) {
    const auto occupy = [&](const std::vector<CellPos>& cells, CellOccupant occupant, CellCode code) {
        // Replaces the whole cell, which also resets its piece. That is why the occupants are
        // marked before any piece code is read.
        for (const CellPos pos : cells) board.at(pos) = {.code = code, .occupant = occupant};
    };
    for (const RingSetup& ring : cages.rings) occupy(ring.cells, CellOccupant::Ring, CellCode::EmptyStone1);

    // Where both lie on a cell, the bird has it.
    const CellCode cageCode = cages.doubleLayerPrincess ? CellCode::EmptyStone2 : CellCode::Layer6;
    for (const BirdSetup& bird : cages.birds) occupy(bird.cells, CellOccupant::Bird, cageCode);
}

void readCellCodes(const Element& root, BoardLayout& board) {
    CellPos pos;
    for (const Element& row : root.descendants("BlockTag")) {
        pos.column = 0;
        for (const std::string& item : row.items()) {
            // Needs no check: readBoardSize measured these same rows and refused any of another
            // length, so `pos` stays on the board.
            CellSetup& cell = board.at(pos);
            // Under a ring or a bird the item is skipped without being converted, so the code set
            // by markOccupants stays and even text that is no number passes.
            if (cell.occupant == CellOccupant::None) cell.code = cellCodeFrom(row, row.integerFrom(item));
            ++pos.column;
        }
        ++pos.row;
    }
}

// Short and missing rows leave plain balloons.
void readPieceCodes(const Element& root, BoardLayout& board) {
    CellPos pos;
    for (const Element& row : root.descendants("CandyTag")) {
        pos.column = 0;
        for (const int code : row.integers()) {
            // CandyTag rows are not measured in advance as the BlockTag rows are, so each piece is
            // checked before its cell is touched.
            if (!board.contains(pos)) row.fail("reaches beyond the board");
            board.at(pos).piece = static_cast<PieceCode>(code);
            ++pos.column;
        }
        ++pos.row;
    }
}

void readStaticPieces(const Element& root, BoardLayout& board) {
    for (const Element& row : root.descendants("sCandy")) {
        for (const int value : row.integers()) {
            if (value != 0 && !isColourNumber(value)) row.fail(fmt::format("{} is not a colour", value));
            // All rows go into one flat list in document order. A 0 stands for Blue.
            board.staticPieces.push_back(value == 0 ? Colour::Blue : static_cast<Colour>(value));
        }
    }
}

}  // namespace

BoardLayout readBoardSize(const Element& root) {
    const std::vector<Element> rows = root.descendants("BlockTag");
    // fail() needs only the path, so it can be called on an element that is not there.
    if (rows.empty()) root["BlockTag"].fail("is missing");

    // The editor makes boards of up to nine by nine; a larger one would take seconds a move.
    if (rows.size() > mostRowsOrColumns) rows[mostRowsOrColumns].fail("is one row more than a board can have");
    const std::size_t columns = rows.front().items().size();
    if (columns > mostRowsOrColumns)
        rows.front().fail(fmt::format("has {} cells, more than a board can have", columns));
    for (const Element& row : rows) {
        const std::size_t length = row.items().size();
        // The cells are stored as one block of rows times columns, 63 for nine rows of seven, so
        // every row must be equally long.
        if (length != columns) row.fail(fmt::format("has {} cells but the first row has {}", length, columns));
    }

    BoardLayout board;
    board.rows = static_cast<int>(rows.size());
    board.columns = static_cast<int>(columns);
    board.cells.resize(rows.size() * columns);
    return board;
}

// The order matters: the occupants come first because they overwrite whole cells and because
// readCellCodes skips the cells they hold.
void readGrids(const Element& root, const CageSettings& cages, BoardLayout& board) {
    markOccupants(cages, board);
    readCellCodes(root, board);
    readPieceCodes(root, board);
    readStaticPieces(root, board);
}

}  // namespace puffmere::parse
