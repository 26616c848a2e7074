// What bugs, spiders, counter objects and mysteries leave behind.
#pragma once

#include "board/record.h"

namespace puffmere {

class Surprises : public Record {
public:
    void generateAsPerPro(BlockManager* b, int type);
};

inline Surprises& surprises() { return record<Surprises>(); }

}  // namespace puffmere
