// The buttons of the player's powers.
#pragma once

#include "board/record.h"

namespace puffmere {

// PENDING(powers)
class PowerBar : public Record {
public:
    // The first offer needs no video.
    void offerComboPower(bool /*isComboFirstTime*/) {}
    // From here on the buttons, the dragon and the combo power take presses.
    void enableControls() {}
    void UpdatePowerCount(bool /*fromVideo*/ = false, Ref<Object> /*button*/ = {}) {}
    void EnableVideoButtonOnPowers() {}
    void StartHighlightingPower() {}

    bool othervideowatched = false;
};

inline PowerBar& powerBar() { return record<PowerBar>(); }

}  // namespace puffmere
