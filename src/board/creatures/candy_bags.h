// The bags that sink to the board's exits.
#pragma once

#include "board/record.h"

namespace puffmere {

class CandyBags : public Record {
public:
    Routine checkForCandyBag();
    Routine MoveCandyBag();
};

inline CandyBags& candyBags() { return record<CandyBags>(); }

}  // namespace puffmere
