// What each frame costs while something plays: its logic and its draw list, painted as the window paints them.
#pragma once

#include <vector>

#include "prelude/prelude.h"

namespace puffmere::driver {

// CPU time, so that other work on the machine hardly shows.
double cpuMilliseconds();

struct FrameFigures {
    size_t frames = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double worstMs = 0;
    size_t mostDrawCalls = 0;
    // Screen pixels filled in a frame, counting each time that one is drawn over.
    double medianPixels = 0;
    double mostPixels = 0;
    // The same in screens of the window's size at that frame.
    double medianScreens = 0;
    double mostScreens = 0;
};

// What each frame cost: its time in milliseconds and the pixels that it filled.
struct FrameCosts {
    std::vector<double> milliseconds;
    std::vector<double> pixels;
    std::vector<double> screens;
    size_t mostDrawCalls = 0;

    void add(const FrameCosts& more);
};

// Of those frames; none if there are none.
FrameFigures summarise(FrameCosts costs);

// Times every frame from its start to its painted draw list, for as long as it lives.
class FrameProfile : public Tracked {
public:
    FrameProfile();

    // Of all the frames so far.
    FrameFigures figures() const { return summarise(costs_); }
    const FrameCosts& costs() const { return costs_; }

private:
    double began_ = 0;
    FrameCosts costs_;
};

}  // namespace puffmere::driver
