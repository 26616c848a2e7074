#include "drive/frame_profile.h"

#include <algorithm>
#include <ctime>

#include "engine/render/frame.h"

namespace puffmere::driver {

double cpuMilliseconds() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

FrameProfile::FrameProfile() {
    // The window has painted every frame before this one, and with it rasterised every letter on the screen; the
    // driver paints none until now. Painting once makes the first frame timed one that the window would see.
    paintFrame();
    Application::frameBegan.subscribe(this, [this] { began_ = cpuMilliseconds(); });
    Application::frameEnded.subscribe(this, [this] {
        const DrawList& list = paintFrame();
        costs_.milliseconds.push_back(cpuMilliseconds() - began_);
        costs_.pixels.push_back(list.filledPixels);
        const double screen = list.screenSize.x * list.screenSize.y;
        costs_.screens.push_back(screen > 0 ? list.filledPixels / screen : 0);
        costs_.mostDrawCalls = std::max(costs_.mostDrawCalls, drawCallsOf(list));
    });
}

void FrameCosts::add(const FrameCosts& more) {
    milliseconds.insert(milliseconds.end(), more.milliseconds.begin(), more.milliseconds.end());
    pixels.insert(pixels.end(), more.pixels.begin(), more.pixels.end());
    screens.insert(screens.end(), more.screens.begin(), more.screens.end());
    mostDrawCalls = std::max(mostDrawCalls, more.mostDrawCalls);
}

FrameFigures summarise(FrameCosts costs) {
    std::vector<double>& times = costs.milliseconds;
    FrameFigures figures{.frames = times.size(), .mostDrawCalls = costs.mostDrawCalls};
    if (times.empty()) return figures;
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
