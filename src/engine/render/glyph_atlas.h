// One texture that gathers glyphs at the sizes at which they are shown, so that text is crisp and batches.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/sdl/font.h"

namespace engine {

class GlyphAtlas {
public:
    static constexpr int side = 2048;

    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the atlas
        int left = 0, top = 0;                    // right of the pen and above the baseline
    };

    static GlyphAtlas& instance();
    // The size at which to rasterise text that appears this large: steps keep growing text from flooding the atlas.
    static int rasterSize(float pixelSize);

    // An empty glyph once the atlas is full; the frame is then painted again after clear().
    Glyph glyph(char32_t character, int pixelSize, int outline);
    bool full() const { return full_; }
    void clear();

    const std::vector<std::uint8_t>& coverage() const { return coverage_; }
    // The rows [first, last) written since the last call.
    std::pair<int, int> takeChangedRows();

private:
    Glyph add(const font::GlyphPicture& picture);

    std::map<std::tuple<char32_t, int, int, Script>, Glyph> glyphs_;
    std::vector<std::uint8_t> coverage_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int firstChanged_ = side, lastChanged_ = 0;
    bool full_ = false;
};

}  // namespace engine
