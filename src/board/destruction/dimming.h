// Darkens the board behind a big effect. Of all but the butterfly's, only the first in a step shows.
#pragma once

#include "board/record.h"

namespace puffmere {

class Dimming : public Record {
public:
    void BlackBgAnim();
    void BlackBgAnimForBlast();
    void BlackBgAnimForSurprise();
    void BlackBgAnimForRainbow();
    // Darkens only the backdrop.
    void BlackBgAnimForBossAttack();
    void BlackBgAnimForButterfly(bool twoMatch);

    void beforeStep() override { shownBlackBg = false; }

private:
    struct Shade;
    void showOnce(const Shade& shade);
    void show(const Shade& shade);

    bool shownBlackBg = false;
};

inline Dimming& dimming() { return record<Dimming>(); }

}  // namespace puffmere
