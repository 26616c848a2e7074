#include "drive/frame_profile.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <numeric>

#include "engine/render/frame.h"
#include "engine/render/glyph_atlas.h"
#include "engine/storage/safe_file.h"

namespace puffmere::driver {
namespace {

// The thread's CPU time, as the frames are timed, so that a frame whose thread waited for a core shows no steps that
// it did not take.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1000.0 * static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e6;
}

double (*frameClock)() = threadMilliseconds;

FrameProfile* watching = nullptr;

}  // namespace

double cpuMilliseconds() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void timeFramesBy(double (*clock)()) { frameClock = clock ? clock : threadMilliseconds; }

double clockMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FrameProfile::FrameProfile() {
    // The window has painted every frame before this one, and with it rasterised every letter on the screen and those
    // asked for ahead; the driver paints none until now. Making those and painting once, with every letter that it
    // shows, makes the first frame timed one that the window would see.
    GlyphAtlas& letters = GlyphAtlas::instance();
    letters.makeWaiting();
    letters.makeEveryLetter(true);
    paintFrame();
    letters.makeEveryLetter(false);
    // Work that another thread does for the frame, such as writing files, is not the frame's own.
    Application::frameEnded.subscribe(this, [this] {
        const double painting = frameClock();
        const DrawList& list = paintFrame();
        const double ended = frameClock();
        costs_.milliseconds.push_back(ended - began_);
        const double onTheClock = clockMilliseconds() - clockBegan_;
        steps_.waitedMs = Application::unpacedWaitMs() - waitsBefore_;
        costs_.clockMilliseconds.push_back(onTheClock);
        costs_.playerClockMilliseconds.push_back(std::max(onTheClock - steps_.waitedMs, 0.0));
        steps_.paintMs = ended - painting;
        steps_.diskWrites = diskWrites().atOnce - writesBefore_;
        costs_.steps.push_back(steps_);
        // Counted after the frame is timed, as the window never counts it.
        const double filled = filledPixelsOfFrame();
        costs_.pixels.push_back(filled);
        const double screen = list.screenSize.x * list.screenSize.y;
        costs_.screens.push_back(screen > 0 ? filled / screen : 0);
        costs_.mostDrawCalls = std::max(costs_.mostDrawCalls, drawCallsOf(list));
    });
    watching = this;
    Application::watchSteps([](const char* step) { watching->stepEnded(step); });
}

FrameProfile::~FrameProfile() {
    if (watching != this) return;
    watching = nullptr;
    Application::watchSteps(nullptr);
}

void FrameProfile::stepEnded(const char* step) {
    const double now = frameClock();
    // A frame begins: what its first step counts includes what the handlers of its beginning do.
    if (!step) {
        clockBegan_ = clockMilliseconds();
        waitsBefore_ = Application::unpacedWaitMs();
        writesBefore_ = diskWrites().atOnce;
        steps_ = {};
        began_ = stepBegan_ = now;
        return;
    }
    for (size_t i = 0; i < FrameSteps::most; ++i) {
        if (steps_.names[i] == step || !steps_.names[i]) {
            steps_.names[i] = step;
            steps_.ms[i] += now - stepBegan_;
            break;
        }
    }
    stepBegan_ = now;
}

void FrameCosts::add(const FrameCosts& more) {
    milliseconds.insert(milliseconds.end(), more.milliseconds.begin(), more.milliseconds.end());
    clockMilliseconds.insert(clockMilliseconds.end(), more.clockMilliseconds.begin(), more.clockMilliseconds.end());
    playerClockMilliseconds.insert(playerClockMilliseconds.end(), more.playerClockMilliseconds.begin(),
                                   more.playerClockMilliseconds.end());
    steps.insert(steps.end(), more.steps.begin(), more.steps.end());
    pixels.insert(pixels.end(), more.pixels.begin(), more.pixels.end());
    screens.insert(screens.end(), more.screens.begin(), more.screens.end());
    mostDrawCalls = std::max(mostDrawCalls, more.mostDrawCalls);
}

FrameFigures summarise(FrameCosts costs, size_t costliest) {
    std::vector<double>& times = costs.milliseconds;
    FrameFigures figures{.frames = times.size(), .mostDrawCalls = costs.mostDrawCalls};
    if (times.empty()) return figures;
    std::vector<size_t> byCost(times.size());
    std::iota(byCost.begin(), byCost.end(), size_t(0));
    costliest = std::min(costliest, byCost.size());
    std::ranges::partial_sort(byCost, byCost.begin() + std::ptrdiff_t(costliest), std::greater{},
                              [&](size_t frame) { return times[frame]; });
    std::vector<double>& clock = costs.clockMilliseconds;
    const auto onTheClock = [&](size_t frame) { return frame < clock.size() ? clock[frame] : 0.0; };
    for (const size_t frame : std::span(byCost).first(costliest)) {
        figures.costliest.push_back(
            {frame, times[frame], onTheClock(frame), frame < costs.steps.size() ? costs.steps[frame] : FrameSteps{}});
    }
    if (!clock.empty()) {
        figures.longestFrame = size_t(std::ranges::max_element(clock) - clock.begin());
        std::ranges::sort(clock);
        figures.p99ClockMs = clock[clock.size() * 99 / 100];
        figures.worstClockMs = clock.back();
    }
    if (std::vector<double>& player = costs.playerClockMilliseconds; !player.empty()) {
        std::ranges::sort(player);
        figures.p99PlayerClockMs = player[player.size() * 99 / 100];
        figures.worstPlayerClockMs = player.back();
    }
    std::ranges::sort(times);
    figures.medianMs = times[times.size() / 2];
    figures.p99Ms = times[times.size() * 99 / 100];
    figures.worstMs = times.back();
    std::ranges::sort(costs.pixels);
    figures.medianPixels = costs.pixels[costs.pixels.size() / 2];
    figures.mostPixels = costs.pixels.back();
    std::ranges::sort(costs.screens);
    figures.medianScreens = costs.screens[costs.screens.size() / 2];
    figures.mostScreens = costs.screens.back();
    return figures;
}

}  // namespace puffmere::driver
