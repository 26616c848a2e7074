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

    // Whether the refills have been found to keep matching as they land, so that the board would never come to rest.
    // From then on, to the end of the level, new pieces take colours that complete no line.
    bool calmsRefills() const { return calmsRefills_; }
    // Pieces are falling or landing, or the board is being matched again.
    bool isUnderway() const { return stepsUnderway_ > 0; }

private:
    class Underway;

    bool somethingWillFall();
    void settleColumns();
    void UpdateThisColumn(const Column& column);

    int stepsUnderway_ = 0;
    bool calmsRefills_ = false;
};

inline Cascade& cascade() { return record<Cascade>(); }

// For whatever changes cells outside a swap: destroys what has been matched, and waits until the board is quiet again.
Routine settleBoard();

}  // namespace puffmere
