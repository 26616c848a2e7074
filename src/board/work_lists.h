// The lists through which destruction, gravity and matching hand work to each other.
#pragma once

#include "board/record.h"

namespace puffmere {

class WorkLists : public Record {
public:
    void beforeStep() override {
        matchedBlock.clear();
        columnWithUpdate.clear();
        haveMatch = false;
    }
    void onActionClosed() override { checkColumns = true; }

    CellList matchedBlock;           // their pieces are destroyed in this step
    bool haveMatch = false;          // and there have been some
    WorkList<int> affectedColumns;   // they lost a piece since the last cascade step
    WorkList<int> columnWithUpdate;  // those of them in which the cascade step expected a fall
    CellList affectedBlock;          // their pieces changed since the board was last quiet
    CellList affectedBlockTemp;      // they join those in the next resolution step
    bool checkColumns = true;        // the next side fill has every column settled once more
};

inline WorkLists& work() { return record<WorkLists>(); }

}  // namespace puffmere
