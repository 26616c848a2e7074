// Links a level's teleport pairs into chains, along which pieces fall as if through one column.
#pragma once

#include <vector>

#include "level/cell_pos.h"

namespace puffmere {

struct BoardLayout;

struct TeleportChain {
    // Entry, exit, entry, exit...: each exit but the last stands above the next entry, with no teleport between them.
    std::vector<CellPos> teleports;

    // Every cell on a piece's way, gaps included, from the top of the first entry's column to the foot of the last
    // exit's.
    std::vector<CellPos> column;
};

enum class TeleportEnd { None, Entry, Exit };

// A cell that is listed twice counts as what it is listed as first.
TeleportEnd teleportEndAt(const BoardLayout& board, CellPos pos);

bool teleportsFormLoop(const BoardLayout& board);

// Shortest first. No two share a teleport cell.
std::vector<TeleportChain> teleportChains(const BoardLayout& board);

}  // namespace puffmere
