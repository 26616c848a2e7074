/*
 * Gathers a group of touching mines by walking from neighbour to neighbour.
 */
#include "board/destruction/mines.h"

#include "board/model/block_manager.h"

namespace puffmere {
namespace {

void addAdjecentMines(const BlockManager* b, CellList& mines) {
    for (BlockManager* neighbour : b->_AdjacentBlocks) {
        // Adding comes before the recursion and fails for a mine already listed, which ends the
        // walk where mines touch in a ring.
        if (neighbour->holds(PieceKind::Mine) && mines.add(neighbour)) addAdjecentMines(neighbour, mines);
    }
}

}  // namespace

CellList getConnectedMines(BlockManager* b) {
    CellList mines;
    addAdjecentMines(b, mines);
    return mines;
}

}  // namespace puffmere
