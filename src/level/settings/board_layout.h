// The starting board of a level: its cells and pieces, and the walls, teleports and areas laid over them.
#pragma once

#include <cstddef>
#include <vector>

#include "level/cell_code.h"
#include "level/cell_pos.h"
#include "level/piece_code.h"

namespace puffmere {

// Rings and bird cages borrow the codes of stone and layered cells, but have neither those layers nor a piece.
enum class CellOccupant { None, Ring, Bird };

struct CellSetup {
    CellCode code = CellCode::Plain;  // under a ring or a bird, already the code that it imposes
    PieceCode piece = PieceCode::Random;
    CellOccupant occupant = CellOccupant::None;

    CellLayers layers() const { return occupant == CellOccupant::None ? layersOf(code) : CellLayers{}; }

    // A plus cell is built with its own code and piece, and then becomes an open gap.
    CellCode codeAtStart() const {
        const bool isPlusCell = layers().holdsPiece && pieceOf(piece).variant == PieceVariant::PlusCell;
        return isPlusCell ? CellCode::OpenGap : code;
    }
    bool operator==(const CellSetup&) const = default;
};

struct WallSetup {
    CellPos first;
    CellPos second;
    bool breakable = false;
    int hits = 1;  // 1 or 2
    bool operator==(const WallSetup&) const = default;
};

struct TeleportPair {
    CellPos entry;
    CellPos exit;

    bool operator==(const TeleportPair&) const = default;
};

struct GummySetup {
    int shape = 1;               // 1: 2 x 2, 2: 3 rows of 2, 3: 3 x 3
    std::vector<CellPos> cells;  // row by row; the first one identifies the gummy
    bool operator==(const GummySetup&) const = default;
};

// Every position named here lies on the grid.
struct BoardLayout {
    int rows = 0;
    int columns = 0;
    std::vector<CellSetup> cells;  // row by row

    std::vector<Colour> staticPieces;
    std::vector<WallSetup> walls;
    std::vector<TeleportPair> teleports;  // they form no loop
    std::vector<GummySetup> gummies;
    std::vector<std::vector<CellPos>> positiveAreas;

    // With the defaults (every column) filled in. They are there on every level, whether it has such pieces or not.
    std::vector<CellPos> ingExit;
    std::vector<int> ingEntryColumns;

    // Empty on levels without such pieces.
    std::vector<CellPos> candyBagExits;
    std::vector<CellPos> robotExitsBottom;
    std::vector<CellPos> robotExitsTop;

    bool contains(CellPos pos) const {
        return pos.row >= 0 && pos.row < rows && pos.column >= 0 && pos.column < columns;
    }
    std::size_t indexOf(CellPos pos) const { return static_cast<std::size_t>(pos.row) * columns + pos.column; }
    CellPos posOf(std::size_t index) const {
        return {static_cast<int>(index) / columns, static_cast<int>(index) % columns};
    }
    const CellSetup& at(CellPos pos) const { return cells.at(indexOf(pos)); }
    CellSetup& at(CellPos pos) { return cells.at(indexOf(pos)); }
    bool operator==(const BoardLayout&) const = default;
};

}  // namespace puffmere
