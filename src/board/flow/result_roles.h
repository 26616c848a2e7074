// What a finished level needs of the screens that follow it. A script on the root of each derives from its role.
#pragma once

#include "core/level_results.h"

namespace puffmere {

// The screens "LevelComplete" and "LevelFailed", and their tournament twins. The record comes after onEnable.
template <class Result>
class ResultScreen {
public:
    virtual ~ResultScreen() = default;
    virtual void SetDataToXml(const Result& result) = 0;
};

// The popups "Rescue" and "Rescue_ad", and their tournament twins. The level stays open behind them.
class RescueOffer {
public:
    virtual ~RescueOffer() = default;
    virtual void setRescueData(const LevelRescueData& offer) = 0;

    bool CheckForCoinValue = false;
};

}  // namespace puffmere
