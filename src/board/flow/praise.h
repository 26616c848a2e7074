// The banners that praise a long cascade.
#pragma once

#include "board/record.h"

namespace puffmere {

class Praise : public Record {
public:
    bool satOnScreen = false;  // PENDING(flow)
};

inline Praise& praise() { return record<Praise>(); }

}  // namespace puffmere
