/*
 * Turns the level document's cell lists into groups of board cells, then answers whether a given
 * cell lies in one. The groups are filled from the grid, whose cells must have their codes by
 * then, since the jam cells are picked by code.
 */
#include "board/model/cell_groups.h"

#include "board/model/grid.h"
#include "level/level_document.h"

namespace puffmere {

void CellGroups::setUp(const LevelDocument& document) {
    const BoardLayout& layout = document.board;
    for (const BirdSetup& bird : document.cages.birds) princessBlocks.push_back(grid().at(bird.cells));
    for (const RingSetup& ring : document.cages.rings) ringggBlocks.push_back(grid().at(ring.cells));
    princessBlocksList = princessBlocks;
    ringggBlocksList = ringggBlocks;
    fillPrincess = document.cages.fillPrincess;

    for (const GummySetup& gummy : layout.gummies) GummyBlocksLists.push_back(grid().at(gummy.cells));
    for (const auto& area : layout.positiveAreas) positiveAreas.push_back(grid().at(area));
    InfectedBlocks = grid().cellsWhere([](const BlockManager* cell) {
        const Cover cover = layersOf(cell->_BlockType).cover;
        return cover == Cover::Jam || cover == Cover::JamSource;
    });
    ingExit = grid().at(layout.ingExit);
    blocksWithSaucerTop = grid().at(layout.robotExitsTop);
    blocksWithSaucerBottom = grid().at(layout.robotExitsBottom);
}

bool CellGroups::inAny(const std::vector<CellList>& groups, BlockManager* cell) {
    return std::ranges::any_of(groups, [cell](const CellList& group) { return group.contains(cell); });
}

bool CellGroups::isPrincessBlock(BlockManager* cell, bool countDestroyed) const {
    return inAny(countDestroyed ? princessBlocks : princessBlocksList, cell);
}

bool CellGroups::hasBorrowedCode(BlockManager* cell) const {
    // Once a cell has left its list, the same code means ordinary stone or layers again.
    return codes::borrowed.contains(cell->_BlockType) && (isPrincessBlock(cell, false) || isRingggBlock(cell));
}

bool CellGroups::keepsPiecesOut(BlockManager* cell) const {
    // With fillPrincess on, a caged cell bars pieces only until it is cleared; with it off, until
    // the whole bird goes. Ring cells bar them until the whole ring goes.
    return isPrincessBlock(cell, !fillPrincess) || inAny(ringggBlocks, cell);
}

}  // namespace puffmere
