// Shows an idle player a move.
#pragma once

#include "board/record.h"

namespace puffmere {

class Hint : public Record {
public:
    void StartHint();
    void StopHint();
};

inline Hint& hint() { return record<Hint>(); }

}  // namespace puffmere
