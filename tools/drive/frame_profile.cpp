#include "drive/frame_profile.h"

#include <algorithm>
#include <ctime>

#include "engine/render/frame.h"

namespace puffmere::driver {

double cpuMilliseconds() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

FrameProfile::FrameProfile() {
    Application::frameBegan.subscribe(this, [this] { began_ = cpuMilliseconds(); });
    Application::frameEnded.subscribe(this, [this] {
        mostDrawCalls_ = std::max(mostDrawCalls_, paintFrame().batches.size());
        costs_.push_back(cpuMilliseconds() - began_);
    });
}

FrameFigures summarise(std::vector<double> costs, size_t mostDrawCalls) {
    FrameFigures figures{.frames = costs.size(), .mostDrawCalls = mostDrawCalls};
    if (costs.empty()) return figures;
    std::ranges::sort(costs);
    figures.medianMs = costs[costs.size() / 2];
    figures.p99Ms = costs[costs.size() * 99 / 100];
    figures.worstMs = costs.back();
    return figures;
}

}  // namespace puffmere::driver
