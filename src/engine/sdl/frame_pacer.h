// Turns the passing of real time into a number of fixed steps.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace engine {

class FramePacer {
public:
    int stepsFor(double elapsedSeconds) {
        // A display near 60 Hz gets exactly one step a picture, or its jitter would show as skipped and doubled steps.
        constexpr double jitter = 0.12;
        // After a stall the game carries on from where it was, rather than racing to catch up.
        constexpr double mostSteps = 6;
        const double steps = elapsedSeconds * Time::framesPerSecond;
        owed_ = std::min(owed_ + (std::abs(steps - 1) < jitter ? 1 : steps), mostSteps);
        const int due = static_cast<int>(owed_);
        owed_ -= due;
        return due;
    }

private:
    double owed_ = 0.5;
};

}  // namespace engine
