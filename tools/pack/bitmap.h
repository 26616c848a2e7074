// A picture in memory, with straight alpha.
#pragma once

#include <cstdint>

#include "pack/host.h"

namespace pack {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

class Bitmap {
public:
    Bitmap(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}
    static Bitmap load(const fs::path& png);
    void save(const fs::path& png) const;

    int width() const { return width_; }
    int height() const { return height_; }
    Pixel& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Pixel& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Gives clear pixels the colour of their visible neighbours, so that filtering shows no dark fringe.
    void bleed();

    // Copies `source` here, repeating its outermost pixels `margin` times around it, so that tiles show no seams.
    void paste(const Bitmap& source, int left, int top, int margin);

private:
    int width_;
    int height_;
    std::vector<Pixel> pixels_;
};

}  // namespace pack
