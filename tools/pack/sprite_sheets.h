// Reads the sheets under assets/art/ and makes each sprite a self-contained SVG document.
#pragma once

#include "pack/cache.h"

namespace pack {

struct Sprite {
    std::string name;
    std::string atlas;
    fs::path sheet;
    std::string place;  // File and line, for messages.
    double width = 0;   // In design pixels.
    double height = 0;
    std::string slice;  // "left top right bottom", or empty.
    // Holds only the definitions that the sprite uses, so that an edit redraws nothing else.
    std::string svg;
};

std::vector<Sprite> readSprites(const fs::path& artFolder);

// The sprite as a PNG file.
fs::path rasterise(const Sprite& sprite, const Cache& cache);
// Drawn at a side of this many pixels, rather than scaled from another size.
fs::path rasterise(const Sprite& sprite, const Cache& cache, int side);

}  // namespace pack
