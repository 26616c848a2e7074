// The game's typeface: glyph measures and glyph pictures, falling back to a second font for what the first lacks.
// Needs no display.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Chinese, Japanese and Korean share characters but write them differently. In the order of the fallback font's faces.
enum class Script { Japanese, Korean, SimplifiedChinese, TraditionalChinese };

}  // namespace engine

namespace engine::font {

void setScript(Script script);
Script script();

bool hasGlyph(char32_t character);
// As a share of the font size.
float advance(char32_t character);

struct GlyphPicture {
    int width = 0, height = 0;
    int left = 0, top = 0;  // of the picture, right of the pen and above the baseline
    std::vector<std::uint8_t> coverage;
};

// An outline thickens the glyph by that many pixels all round.
GlyphPicture rasterise(char32_t character, int pixelSize, int outline);

}  // namespace engine::font
