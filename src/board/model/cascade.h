// One step of the cascade that follows every destruction: pieces fall, new ones enter, and the board is matched again.
#pragma once

#include "board/record.h"

namespace puffmere {

struct Column;

class Cascade : public Record {
public:
    // Whoever empties cells adds their columns to work().affectedColumns and awaits this. Steps nest: the resolution
    // that a step runs starts the next step, and `finishMove` reaches the end only through the outermost side fill.
    Routine CheckAllAffectedColumns(bool finishMove, bool fromTapTeddy);

private:
    bool somethingWillFall();
    void settleColumns();
    void UpdateThisColumn(const Column& column);
};

inline Cascade& cascade() { return record<Cascade>(); }

// For whatever changes cells outside a swap: destroys what has been matched, and waits until the board is quiet again.
Routine settleBoard();

}  // namespace puffmere
