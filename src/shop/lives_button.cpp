/*
 * Shows the number of lives, or an icon and no number while they are infinite, and refreshes when
 * the count changes or the button is enabled.
 */
#include "shop/lives_button.h"

#include "app/core/lives.h"

namespace puffmere {

REGISTER_COMPONENT(s_EnergyButton);

void s_EnergyButton::onCreate() {
    listenWhileLive(lives().OnEnergyUpdated, [this] { CheckForInfinteEnergy(); });
}

void s_EnergyButton::CheckForInfinteEnergy() {
    setString("Amount", lives().CheckForInfiniteEnergy() ? "" : std::to_string(lives().Energy()));
    setShown("infinteEnergyIcon", lives().CheckForInfiniteEnergy());
}

}  // namespace puffmere
