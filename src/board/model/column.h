// A line of cells that gravity works along: a column of the board, or the path of a teleport chain.
#pragma once

#include "board/model/column_scan.h"
#include "board/record.h"

namespace puffmere {

struct TeleportRoute;

struct Column {
    CellList cells;  // from the top
    const TeleportRoute* chain = nullptr;

    static Column ofBoard(int index);
    static Column ofChain(const TeleportRoute& chain);

    // In a board column a teleport's entry is a floor, since pieces leave it only along its chain.
    std::vector<ColumnCell> describe(bool entriesAreFloors = true) const;
    // Whether any of its cells can receive a piece; without one, nothing in it drops or enters.
    bool hasRoom() const;
    bool passesTeleport(Drop drop) const;
    void makeDrop(Drop drop, float time) const;
    CellList cellsAt(std::span<const std::size_t> positions) const;
};

// Adds cells that nothing above can reach to a list for the side fill, each with the cells above and beside it,
// through which a piece might be brought to it.
void collectForSideFill(const CellList& blocked, CellList& list);

}  // namespace puffmere
