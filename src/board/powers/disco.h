// The disco mode, in which every match makes a special and scores five-fold.
#pragma once

#include "board/record.h"

namespace puffmere {

class Disco : public Record {
public:
    Routine StartOnFire(bool fromBoost);
    void stopOnFireInBetween();

    bool onFireOn = false;
};

inline Disco& disco() { return record<Disco>(); }

}  // namespace puffmere
