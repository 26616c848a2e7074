// The map's lives button: the template "Shop/LivesButton".
#pragma once

#include "app/core/panel.h"

namespace puffmere {

// PENDING(shop): it shows the count, but no countdown, and takes no press.
class s_EnergyButton : public Panel {
public:
    void CheckForInfinteEnergy();

protected:
    void onCreate() override;
    void onEnable() override { CheckForInfinteEnergy(); }
};

}  // namespace puffmere
