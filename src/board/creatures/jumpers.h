// The beetles, which jump onto a balloon every few moves and then hide in grass until they are hit.
#pragma once

#include "board/record.h"
#include "level/cell_pos.h"

namespace puffmere {

struct Hop;

class Jumpers : public Record {
public:
    Routine MoveJumper();

    // Where the first of a turn lands while a tutorial runs.
    std::optional<CellPos> scriptedLanding;

private:
    static Routine SwipeJumper(Hop hop);
};

inline Jumpers& jumpers() { return record<Jumpers>(); }

}  // namespace puffmere
