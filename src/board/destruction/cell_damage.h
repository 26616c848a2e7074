// Hits on a cell: on its layers, on the walls around it, and on the neighbours that feel a match.
#pragma once

#include "board/record.h"
#include "level/cell_pos.h"

namespace puffmere {

enum class HitSource {
    Blast = 0,       // also a surprise; the pieces that it reaches do not react
    Match = 1,       // also the hammer
    NewSpecial = 2,  // the cell in which a swap's match leaves a special
};

class CellDamage : public Record {
public:
    // Takes one layer off the cell, once in a step. `stripeMode` is the axis of a line blast; `MatchBlockList` holds
    // the runs that made a new special, whose cells it spares.
    void DowngradeBlockEnergy(BlockManager* Block, bool checkForAdjacent, HitSource fromSwap,
                              std::optional<Axis> stripeMode = {}, const std::vector<CellList>& MatchBlockList = {});

    void beforeMove() override { usedPowerOnButterfly = false; }
    void beforeStep() override;

    // The covered cells of this step's matches. They pass a hit on, even one that came from a neighbour.
    CellList blocksToDowngradeLayered;
    // A power is aimed at a netted butterfly, which then needs no match of its colour.
    bool usedPowerOnButterfly = false;
    // One entry for every hit. The end of the move scores and empties them.
    CellList sixLayerDowngraded;
    CellList cloudLayerDowngraded;

private:
    bool reactsToOwnCell(const BlockManager& cell);
    CellList reachableNeighbours(BlockManager* cell) const;
    void passHitOn(BlockManager* neighbour, HitSource fromSwap, const std::vector<CellList>& runs);
    void hitWalls(BlockManager* cell, std::optional<Axis> line);

    CellList downgradedBlocks;
    WorkList<Ref<Object>> downgradedSticks;
};

inline CellDamage& cellDamage() { return record<CellDamage>(); }

}  // namespace puffmere
