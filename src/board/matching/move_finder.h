// Finds the moves that the board allows.
#pragma once

#include "board/record.h"

namespace puffmere {

class MoveFinder : public Record {
public:
    void initPossibleMoveChecker();
    // Three of these cells on which pieces of one colour leave a match one swap away, or none.
    CellList findBlockPlace(const CellList& BlocksInSuffle) const;
};

inline MoveFinder& moveFinder() { return record<MoveFinder>(); }

}  // namespace puffmere
