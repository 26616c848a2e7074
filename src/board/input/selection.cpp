/*
 * Keeps up to two clicked cells, and one marker on the first of them. Clicks come in through
 * AddToTappedObjects, pair tells whether two are selected, and clear drops cells and marker
 * together.
 */
#include "board/input/selection.h"

#include "board/model/block_manager.h"
#include "board/model/stages.h"

namespace puffmere {

bool holdsSwipable(const BlockManager* cell) { return cell && cell->holdsFree(kinds::swipableCandies); }

void Selection::AddToTappedObjects(BlockManager* cell) {
    if (!holdsSwipable(cell)) return clear();
    if (!tappedObjects.empty()) {
        BlockManager* first = tappedObjects.front();
        // A complete pair or a cell that is no neighbour empties the list, so the cell added below
        // becomes the first of a new selection.
        if (pair() || (cell != first && !first->_AdjacentBlocks.contains(cell))) clear();
    }
    // Each click turns these on to their next colour, so a second one does not let go.
    if (cell->holds(kinds::turnedByTap) && tappedObjects.contains(cell)) return;
    tappedObjects.push_back(cell);
}

std::optional<std::pair<BlockManager*, BlockManager*>> Selection::pair() const {
    if (tappedObjects.size() < 2) return std::nullopt;
    return std::pair{tappedObjects[0], tappedObjects[1]};
}

void Selection::ChangeColorOfTappedObjects() {
    if (!marker_ && !tappedObjects.empty()) marker_ = instantiate("Cells/Selection", tappedObjects.front()->_Block);
}

void Selection::clear() {
    if (marker_) discard(*std::exchange(marker_, nullptr));
    tappedObjects.clear();
}

}  // namespace puffmere
