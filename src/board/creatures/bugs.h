// The angels and devils, which fly to any balloon when their count runs out and leave a surprise behind.
#pragma once

#include "board/record.h"
#include "level/cell_pos.h"

namespace puffmere {

struct Hop;

enum class BugKinds { Both = -1, Devils = 0, Angels = 1 };

class Bugs : public Record {
public:
    // Every bug counts the move; only those of these kinds fly.
    Routine MoveBug(BugKinds mode);
    // Wakes those that fly after the next move.
    void MoveBugWings(BugKinds mode) const;
    // Bugs and spiders recover from a hit at the end of a move in which they took none.
    void healUnhit();

    // For tutorials: where the bugs land, whether they fly at all, and the moment at which they have set off.
    std::optional<CellPos> scriptedLanding;
    bool grounded = false;
    Event<> tookOff;

private:
    Routine SwipeBug(Hop hop);
    Routine resetBugBulb(Ref<Piece> bug);

    bool angelMoveSoundPlayed = false;
    bool devilMoveSoundPlayed = false;
};

inline Bugs& bugs() { return record<Bugs>(); }

// Ends the laugh of an angel's or devil's look in a moment.
Routine makeFaceNormal(Ref<Object> look);

}  // namespace puffmere
