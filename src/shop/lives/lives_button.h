// The template "Shop/LivesButton": the count of lives with the time to the next, or what is left of infinite lives.
#pragma once

#include "core/panel.h"

namespace puffmere {

class Countdown;

class s_EnergyButton : public Panel {
public:
    // For after a period of infinite lives has been granted.
    void CheckForInfinteEnergy();

private:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void showInfinite(bool infinite) const;
    void showInfiniteTime() const;
    void UpdateEnergy() const;
    void UpdateEnergyTimer() const;
    void OnLifeButtonPressed();

    Ref<Countdown> CallInfinteEnergyTimer;
};

}  // namespace puffmere
