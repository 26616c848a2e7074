// The creatures that hop to another cell: bugs, spiders, jumpers and bubble fish.
#pragma once

#include "board/record.h"

namespace puffmere {

class Hoppers : public Record {
public:
    Routine MoveSpider();
    Routine MoveJumper();
    Routine MoveBubbleFish();
};

inline Hoppers& hoppers() { return record<Hoppers>(); }

}  // namespace puffmere
