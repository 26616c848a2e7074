// Resolves the board after pieces fell, and ends the move when it is quiet.
#pragma once

#include "board/record.h"

namespace puffmere {

class Resolution : public Record {
public:
    Routine CheckMatchingAutoUpdatedBlocks(bool finishMove, bool fromTapTeddy);

    WorkList<BlockManager*> readyMines;
    WorkList<BlockManager*> doneMines;
};

inline Resolution& resolution() { return record<Resolution>(); }

}  // namespace puffmere
