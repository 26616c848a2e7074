// Darkens the board behind a big effect.
#pragma once

#include "board/record.h"

namespace puffmere {

class Dimming : public Record {
public:
    void BlackBgAnim();
    void BlackBgAnimForBlast();
    void BlackBgAnimForSurprise();
    void BlackBgAnimForRainbow();
    void BlackBgAnimForButterfly(bool twoMatch);
};

inline Dimming& dimming() { return record<Dimming>(); }

}  // namespace puffmere
