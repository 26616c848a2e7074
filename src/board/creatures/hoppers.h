// The creatures that hop to another cell: bugs, spiders, jumpers and bubble fish.
#pragma once

#include "board/record.h"

namespace puffmere {

enum class BugKinds { Both = -1, Devils = 0, Angels = 1 };

class Hoppers : public Record {
public:
    // Relights the bugs and spiders that this move has not hit, and empties destruction().bugsNotToReset.
    void resetBugLamps() {}                       // PENDING(creatures)
    Routine MoveBug(BugKinds) { co_return; }      // PENDING(creatures)
    void MoveBugWings(BugKinds) {}                // PENDING(creatures)
    Routine letSpidersArrive() { co_return; }     // PENDING(creatures)
    Routine letBubbleFishArrive() { co_return; }  // PENDING(creatures)
    Routine MoveSpider();
    Routine MoveJumper();
    Routine MoveBubbleFish();
};

inline Hoppers& hoppers() { return record<Hoppers>(); }

}  // namespace puffmere
