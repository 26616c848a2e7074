// The cells that a mouse has clicked, for a swap made by clicking two neighbours in turn.
#pragma once

#include "board/record.h"

namespace puffmere {

// An uncovered piece of a kind that the player can move. The cell may be null.
bool holdsSwipable(const BlockManager* cell);

class Selection {
public:
    // A cell that is no neighbour of the selected one takes its place, and one that cannot move ends the selection.
    void AddToTappedObjects(BlockManager* cell);
    // Both are the same cell when it was clicked twice, which is how it is let go.
    std::optional<std::pair<BlockManager*, BlockManager*>> pair() const;
    // Marks the selected cell.
    void ChangeColorOfTappedObjects();
    void clear();
    // In the order clicked.
    const CellList& cells() const { return tappedObjects; }

private:
    CellList tappedObjects;
    Ref<Object> marker_;
};

}  // namespace puffmere
