// Draws the current frame without a window or a display, or in one. Throws if that is impossible.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    Rgba at(int x, int y) const;  // from the top left
};

Screenshot takeScreenshot();
void saveScreenshot(const std::filesystem::path& pngFile);
// The same, drawn in a window on the display and read back from it as the window would show it, to compare the two:
// the window draws through the display's graphics driver. It must come before any screenshot of the process.
void saveWindowShot(const std::filesystem::path& pngFile);
// What drawing the current frame in that window costs, painted once and drawn `times` times, each picture finished by
// the graphics driver and shown: the median and fastest time on the clock, and the CPU time of the whole process, with
// the driver's threads, a picture.
struct WindowDrawing {
    double medianMs = 0, fastestMs = 0, cpuMs = 0;
};
WindowDrawing timeWindowDrawing(int times);

}  // namespace engine
