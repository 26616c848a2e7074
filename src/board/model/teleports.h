// The chains of teleports, and a piece's passage through them.
#pragma once

#include "board/record.h"

namespace puffmere {

struct TeleportRoute {
    CellList ends;  // entry, exit, entry, exit ... in falling order
    CellList path;  // every cell that a piece falls through, from the top; it is settled like a column

    bool isEntry(BlockManager* cell) const;
    bool isExit(BlockManager* cell) const;
    // Whether a fall between these positions of the path comes out of a teleport.
    bool passesExit(std::size_t from, std::size_t to) const;
};

class Teleports : public Record {
public:
    void addChain(CellList ends, CellList path) { chains_.push_back({std::move(ends), std::move(path)}); }
    const std::vector<TeleportRoute>& chains() const { return chains_; }
    // The first chain whose path holds the cell, if any.
    const TeleportRoute* chainThrough(BlockManager* cell) const;
    bool isEntry(BlockManager* cell) const;
    // The other end of the teleport in this cell; null when it has none.
    BlockManager* partnerOf(BlockManager* cell) const;

    // Both hand the piece to its new cell at once. The fall must pass an exit.
    void MoveCandyToPositionThroughTeleport(BlockManager* StartBlock, BlockManager* EndBlock,
                                            const TeleportRoute& chain, float time);
    void AddCandyToPositionThroughTeleport(Ref<Piece> StartCandy, BlockManager* EndBlock, const TeleportRoute& chain,
                                           float time);

    // The masks cut passing pieces off at the mouths. Shown again, they return after the time of a fall.
    void teleportMaskVisibility(bool makeVisible);

    void beforeStep() override { DoneTeleportForThisCol.clear(); }

    PieceList DoneTeleportForThisCol;  // sent through by the side fill in this step

private:
    void showMasks(bool visible) const;

    std::vector<TeleportRoute> chains_;
};

inline Teleports& teleports() { return record<Teleports>(); }

}  // namespace puffmere
