// The boss of a level.
#pragma once

#include "board/record.h"

namespace puffmere {

class Boss : public Record {
public:
    // Where darts strike. Null without a boss, and once it is beaten.
    Ref<Object> hitLocation() const { return nullptr; }  // PENDING(hazards)
};

inline Boss& boss() { return record<Boss>(); }

}  // namespace puffmere
