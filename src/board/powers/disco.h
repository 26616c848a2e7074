// The disco mode, in which every match makes a special and scores five-fold.
#pragma once

#include "board/record.h"

namespace puffmere {

class Disco : public Record {
public:
    Routine StartOnFire(bool fromBoost);
    void stopOnFireInBetween();
    // Has the dancer throw, and gives it; null when there is none. It stands on the interface's side.
    Ref<Object> startThrow();

    bool onFireOn = false;
};

inline Disco& disco() { return record<Disco>(); }

}  // namespace puffmere
