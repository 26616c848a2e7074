// The stars that walk to their target over the cells that a move has cleared.
#pragma once

#include "board/record.h"

namespace puffmere {

class StarWalk : public Record {
public:
    // Once a move, on a level that has stars and a target.
    bool isDue() const;
    Routine checkForStar();

    // A conveyor or a shuffle between two moves must not use up the next move's walk.
    void beforeMove() override { doneCheckingForStar = false; }
    void onMoveEnded() override { doneCheckingForStar = false; }

    BlockManager* targetForStar = nullptr;

private:
    Routine walk(Ref<Piece> star, CellList route);

    bool doneCheckingForStar = false;
};

inline StarWalk& starWalk() { return record<StarWalk>(); }

// The way over `ground` to the cell nearest the target, without the start. Empty when it leads no nearer.
CellList findStarRoute(BlockManager* start, const BlockManager* target, const CellList& ground);

}  // namespace puffmere
