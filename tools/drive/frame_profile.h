// What each frame costs while something plays: its logic and its draw list, painted as the window paints them.
#pragma once

#include <vector>

#include "app/core/prelude.h"

namespace puffmere::driver {

// CPU time, so that other work on the machine hardly shows.
double cpuMilliseconds();

struct FrameFigures {
    size_t frames = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double worstMs = 0;
    size_t mostDrawCalls = 0;
};

// Of frames that cost that many milliseconds each; none if there are none.
FrameFigures summarise(std::vector<double> costs, size_t mostDrawCalls);

// Times every frame from its start to its painted draw list, for as long as it lives.
class FrameProfile : public Tracked {
public:
    FrameProfile();

    // Of all the frames so far.
    FrameFigures figures() const { return summarise(costs_, mostDrawCalls_); }
    const std::vector<double>& costs() const { return costs_; }
    size_t mostDrawCalls() const { return mostDrawCalls_; }

private:
    double began_ = 0;
    std::vector<double> costs_;
    size_t mostDrawCalls_ = 0;
};

}  // namespace puffmere::driver
