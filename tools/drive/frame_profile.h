// What each frame costs while something plays: its logic and its draw list, painted as the window paints them.
#pragma once

#include <array>
#include <vector>

#include "prelude/prelude.h"

namespace puffmere::driver {

// CPU time, so that other work on the machine hardly shows.
double cpuMilliseconds();
// The time on the clock, which also counts what a frame waits for: the disk, another thread, a core.
double clockMilliseconds();

// Frames are timed by the thread's CPU time in milliseconds, or by the clock given here (none to go back to it): a test
// sets one that only its own work moves, so that what it reads is the same on any machine at any load.
void timeFramesBy(double (*clock)());

// Where one frame's time went, in milliseconds of CPU time: its painting and each step of its logic, by name.
struct FrameSteps {
    static constexpr size_t most = 16;
    double paintMs = 0;
    // Files that the frame replaced or removed itself, waiting for the disk.
    int diskWrites = 0;
    // On the clock, what it waited for threads of the game only because it keeps no display's pace: a frame of the
    // game's window goes on without them (Application::UnpacedWait).
    double waitedMs = 0;
    std::array<const char*, most> names{};
    std::array<double, most> ms{};
};

struct FrameFigures {
    // One of the frames that cost most, by its place among them all.
    struct Costly {
        size_t frame = 0;
        double ms = 0;
        double clockMs = 0;
        FrameSteps steps;
    };

    size_t frames = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double worstMs = 0;
    // On the clock, and the frame that took longest so.
    double p99ClockMs = 0;
    double worstClockMs = 0;
    // On the clock as a player meets it: without what the frame waited for only because it keeps no display's pace.
    double p99PlayerClockMs = 0;
    double worstPlayerClockMs = 0;
    size_t longestFrame = 0;
    size_t mostDrawCalls = 0;
    // Screen pixels filled in a frame, counting each time that one is drawn over.
    double medianPixels = 0;
    double mostPixels = 0;
    // The same in screens of the window's size at that frame.
    double medianScreens = 0;
    double mostScreens = 0;
    // The costliest frames, the costliest first.
    std::vector<Costly> costliest;
};

// What each frame cost: the main thread's CPU time and the time on the clock, in milliseconds, and the pixels that it
// filled.
struct FrameCosts {
    std::vector<double> milliseconds;
    std::vector<double> clockMilliseconds;
    std::vector<double> playerClockMilliseconds;
    std::vector<FrameSteps> steps;
    std::vector<double> pixels;
    std::vector<double> screens;
    size_t mostDrawCalls = 0;

    void add(const FrameCosts& more);
};

// Of those frames, with the `costliest` most costly; none if there are none.
FrameFigures summarise(FrameCosts costs, size_t costliest = 10);

// Times every frame from its start to its painted draw list, for as long as it lives.
class FrameProfile : public Tracked {
public:
    FrameProfile();
    ~FrameProfile() override;

    // Of all the frames so far.
    FrameFigures figures() const { return summarise(costs_); }
    const FrameCosts& costs() const { return costs_; }

private:
    void stepEnded(const char* step);

    double began_ = 0;
    double clockBegan_ = 0;
    double waitsBefore_ = 0;
    double stepBegan_ = 0;
    int writesBefore_ = 0;
    FrameSteps steps_;
    FrameCosts costs_;
};

}  // namespace puffmere::driver
