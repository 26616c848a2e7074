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

    // Whether the cascade has gone on for so long that its new balloons take colours that complete no line, so that the
    // board comes to rest, whatever the level's colours. Each cascade, in a move or between moves, starts uncalmed.
    bool calmsRefills() const;
    // A piece has entered during the settling of the columns under way.
    void noteNewcomer(BlockManager* cell) { newcomers_.add(cell); }
    // Pieces are falling or landing, or the board is being matched again.
    bool isUnderway() const { return stepsUnderway_ > 0; }

private:
    class Underway;

    bool somethingWillFall();
    void settleColumns();
    void UpdateThisColumn(const Column& column);

    int stepsUnderway_ = 0;
    CellList newcomers_;
    double began_ = 0;
};

inline Cascade& cascade() { return record<Cascade>(); }

// For whatever changes cells outside a swap: destroys what has been matched, and waits until the board is quiet again.
Routine settleBoard();

}  // namespace puffmere
