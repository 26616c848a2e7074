// Draws the current frame without a window or a display. Throws if that is impossible.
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

}  // namespace engine
