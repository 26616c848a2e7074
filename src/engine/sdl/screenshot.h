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

}  // namespace engine
