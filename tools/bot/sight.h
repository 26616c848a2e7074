// The board as a player sees it, with what each thing on it is worth to the level's objectives.
#pragma once

#include <vector>

#include "board/model/piece.h"
#include "level/cell_code.h"
#include "level/cell_pos.h"

namespace puffmere::bot {

// Worth is counted in balloons of a colour that the level asks for.
struct SeenPiece {
    bool present = false;  // a piece that has yet to fall in is not
    PieceKind kind = PieceKind::Plain;
    Colour colour = Colour::Any;
    Family family = Family::Balloon;
    bool turnable = false;  // a tap gives it another colour
    bool tapped = false;    // a butterfly that shows its own colour
    float worth = 0;        // of a hit on it

    bool is(KindSet set) const { return present && set.contains(kind); }
};

struct SeenCell {
    static constexpr int none = -1;

    SeenPiece piece;
    bool open = false;       // nothing covers it
    bool matchable = false;  // its piece may be part of a line
    bool gap = false;        // pieces drop past it
    bool wornFromBeside = false;
    bool wallRight = false;
    bool wallBelow = false;
    int fedBy = none;      // the cell from which pieces fall into it
    float coverWorth = 0;  // of a hit on its cover
    float floorWorth = 0;  // of a hit on its jelly
    int floorLayers = 0;
    float pull = 0;       // of stirring up the board here, for what lies near or above
    float exitWorth = 0;  // of an ingredient lying here: more the nearer it is to leaving
};

struct Sight {
    int rows = 0;
    int columns = 0;
    std::vector<SeenCell> cells;  // row by row
    std::vector<Colour> colours;
    std::optional<CellPos> starTarget;
    float specialWorth = 0;  // of a stripe kept for later
    float pairWorth = 0;     // of combining a stripe with a plus, beyond what they hit

    bool contains(CellPos pos) const {
        return pos.row >= 0 && pos.row < rows && pos.column >= 0 && pos.column < columns;
    }
    int indexOf(CellPos pos) const { return pos.row * columns + pos.column; }
    CellPos posOf(int index) const { return {index / columns, index % columns}; }
    SeenCell& at(CellPos pos) { return cells[static_cast<std::size_t>(indexOf(pos))]; }
    const SeenCell& at(CellPos pos) const { return cells[static_cast<std::size_t>(indexOf(pos))]; }
    // Of two neighbours.
    bool wallBetween(CellPos a, CellPos b) const {
        const SeenCell& first = at(std::min(a, b));
        return a.row == b.row ? first.wallRight : first.wallBelow;
    }
};

inline constexpr std::array<CellPos, 4> sides{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

// The open level's board.
Sight look();

}  // namespace puffmere::bot
