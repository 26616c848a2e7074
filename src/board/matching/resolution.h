// Resolves the board after pieces fell or changed, and ends the move when it is quiet.
#pragma once

#include "board/record.h"

namespace puffmere {

class Resolution : public Record {
public:
    // One resolution step: the objectives are brought up to date, ready pieces act, and the changed cells are matched.
    // If that empties any cell, the next cascade step runs inside this one.
    Routine CheckMatchingAutoUpdatedBlocks(bool finishMove, bool fromTapTeddy);

    void onActionClosed() override { doneMines.clear(); }
    void onMoveEnded() override { doneCheckingColorGenerator = false; }

    CellList readyMines;  // set off, and to explode in the next step
    CellList doneMines;   // exploded during this action

private:
    Routine refreshObjectives();

    bool doneCheckingColorGenerator = false;
};

inline Resolution& resolution() { return record<Resolution>(); }

}  // namespace puffmere
