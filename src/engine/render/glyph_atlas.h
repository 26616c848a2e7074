// One texture that gathers glyphs at the sizes at which they are shown, so that text is crisp and batches.
#pragma once

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/sdl/font.h"

namespace engine {

class GlyphAtlas {
public:
    // Its width, and the rows that it starts with. Scripts of many letters, whose words a level asks for at many sizes,
    // fill those, and it grows as tall as `mostRows` before it is full, so that only they pay for the larger texture.
    static constexpr int side = 2048;
    static constexpr int mostRows = 2 * side;

    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the atlas
        int left = 0, top = 0;                    // right of the pen and above the baseline
    };

    static GlyphAtlas& instance();
    // The size at which to rasterise text that appears this large: steps keep growing text from flooding the atlas.
    static int rasterSize(float pixelSize);
    // The raster size that many steps above (or below) this one, of the sizes between the smallest and the largest.
    static int stepFrom(int pixelSize, int steps);
    static constexpr int stepCount = 20;

    // An empty glyph once the atlas is full; the frame is then painted again after clear().
    Glyph glyph(char32_t character, int pixelSize, int outline);
    const Glyph* find(char32_t character, int pixelSize, int outline) const;
    // The letters made, at each size, outlined and plain.
    std::size_t count() const { return glyphs_.size(); }

    // Rasterising an outlined letter costs about as much as painting a busy frame, and a text that grows or shrinks
    // needs each of its letters anew at every step of its size. So a frame rasterises only so much, counted in
    // hundredths of a millisecond as timed: a plain letter costs three, since the typeface is set to its size anew,
    // and more as it grows (seven at 128 pixels, fifteen at 256); an outlined one twelve, since the stroke is set up
    // anew, and more as it and its stroke grow (about 24 at 128 pixels); a frame makes at least one. Whatever waits
    // is shown at the nearest size made already, until a later frame makes it. Painting for a screenshot makes every
    // letter it needs.
    static constexpr int allowancePerFrame = 16;
    static int costOf(int pixelSize, int outline) {
        const int height = pixelSize + 2 * outline;
        return outline > 0 ? 12 + height * height / 2000 : 3 + pixelSize / 40 + pixelSize * pixelSize / 10000;
    }
    // Each painted frame also makes letters asked for ahead of their need, shortest first, this much of them and at
    // least one, before it paints; a run that paints nothing makes none.
    static constexpr int aheadPerFrame = 64;
    void startFrame();
    bool mayRasterise(int pixelSize, int outline) const {
        return makesEvery_ || allowance_ >= costOf(pixelSize, outline) || allowance_ == allowancePerFrame;
    }
    void makeEveryLetter(bool every) { makesEvery_ = every; }
    // For a text that will show at sizes at which it has not shown yet: the letter waits to be made by a frame.
    void makeAhead(char32_t character, int pixelSize, int outline);
    std::size_t waiting() const { return ahead_.size(); }
    // Makes every letter that waits, as the frames that the window paints would have.
    void makeWaiting(int budget = std::numeric_limits<int>::max());
    bool full() const { return full_; }
    void clear();
    // How many times it has been cleared, which moves every letter made before.
    int clears() const { return clears_; }
    // The rows of the atlas that its letters take, of `rows`.
    int rowsUsed() const { return shelfY_ + shelfHeight_; }
    // How tall the atlas is now: `side`, or more once its letters needed it.
    int rows() const { return rows_; }

    const std::vector<std::uint8_t>& coverage() const { return coverage_; }
    // The rows [first, last) written since the last call.
    std::pair<int, int> takeChangedRows();

private:
    Glyph add(const font::GlyphPicture& picture);

    // A letter at a size, with an outline or not, for a script: every letter of every text is looked up in each frame.
    struct Key {
        char32_t character;
        int pixelSize, outline;
        Script script;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            const std::uint64_t packed = std::uint64_t(key.character) << 32 | std::uint64_t(key.pixelSize) << 16 |
                                         std::uint64_t(key.outline) << 4 | std::uint64_t(key.script);
            return std::hash<std::uint64_t>{}(packed * 0x9e3779b97f4a7c15u);
        }
    };
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    // Tallest first, so that the shortest is at the back, and letters of a height are made side by side: the atlas
    // lays them on shelves as tall as the tallest on each.
    std::vector<Key> ahead_;
    bool aheadSorted_ = true;
    std::unordered_set<Key, KeyHash> asked_;
    std::vector<std::uint8_t> coverage_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int rows_ = side;
    int firstChanged_ = mostRows, lastChanged_ = 0;
    bool full_ = false;
    int allowance_ = allowancePerFrame;
    bool makesEvery_ = false;
    int clears_ = 0;
};

}  // namespace engine
