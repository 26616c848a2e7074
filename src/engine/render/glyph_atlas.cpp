/*
 * Rasterises letters on demand and packs them in shelves, left to right and then downwards, into
 * one coverage picture that the whole process shares. A letter is looked up by character, size,
 * outline and current script, and on a miss it is rasterised, placed and remembered. Letters asked
 * for ahead wait in a list that the start of a frame works through within a budget. Once a letter
 * finds no room, the atlas stays full and gives empty glyphs for unknown letters until it is
 * cleared, which paintFrame does before painting the frame again.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/run_state.h"

namespace engine {
namespace {

constexpr int margin = 1;
constexpr int roomKept = GlyphAtlas::mostRows / 16;
constexpr float smallestSize = 8, largestSize = 256, stepsPerDoubling = 4;
// Five doublings from the smallest to the largest.
static_assert(largestSize == smallestSize * 32 && GlyphAtlas::stepCount == 5 * stepsPerDoubling);

}  // namespace

GlyphAtlas& GlyphAtlas::instance() {
    static GlyphAtlas atlas;
    return atlas;
}

// Letters made for one process's screens are no concern of the next: a test starts with none, as a new process does.
const StartsOver lettersStartOver{[] { GlyphAtlas::instance().clear(); }, Reach::Process};

int GlyphAtlas::rasterSize(float pixelSize) {
    // Rounds up in quarters of a doubling: 20 has a log2 of 4.32, times 4 is 17.3, which goes up
    // to step 18, and 2^4.5 gives 23.
    const float step = std::ceil(std::log2(std::clamp(pixelSize, smallestSize, largestSize)) * stepsPerDoubling);
    return static_cast<int>(std::lround(std::exp2(step / stepsPerDoubling)));
}

int GlyphAtlas::stepFrom(int pixelSize, int steps) {
    // Nearest rather than up, because a raster size is itself rounded: 23 lies at 18.1 and must
    // count as step 18, so that one step more is 19, or 27 pixels.
    const float step = std::round(std::log2(static_cast<float>(pixelSize)) * stepsPerDoubling) + steps;
    const float lowest = std::log2(smallestSize) * stepsPerDoubling,
                highest = std::log2(largestSize) * stepsPerDoubling;
    return static_cast<int>(std::lround(std::exp2(std::clamp(step, lowest, highest) / stepsPerDoubling)));
}

GlyphAtlas::Glyph GlyphAtlas::glyph(char32_t character, int pixelSize, int outline) {
    if (const Glyph* known = find(character, pixelSize, outline)) return *known;
    if (full_) return {};
    // Charged but not checked: a letter that is needed now is made even when the allowance is
    // spent.
    allowance_ -= costOf(pixelSize, outline);
    return glyphs_[{character, pixelSize, outline, font::script()}] =
               add(font::rasterise(character, pixelSize, outline));
}

void GlyphAtlas::startFrame() {
    allowance_ = allowancePerFrame;
    makeWaiting(aheadPerFrame);
}

void GlyphAtlas::makeAhead(char32_t character, int pixelSize, int outline) {
    if (find(character, pixelSize, outline)) return;
    const Key key{character, pixelSize, outline, font::script()};
    if (!asked_.insert(key).second) return;
    ahead_.push_back(key);
    aheadSorted_ = false;
}

void GlyphAtlas::makeWaiting(int budget) {
    if (!std::exchange(aheadSorted_, true)) {
        // Largest first, since letters are taken from the back, so the smallest are made first.
        std::ranges::stable_sort(ahead_, std::greater{},
                                 [](const Key& key) { return key.pixelSize + 2 * key.outline; });
    }
    bool madeOne = false;
    while (!ahead_.empty() && !full_) {
        // What shows keeps room of its own, so that letters made ahead never fill the atlas.
        if (shelfY_ + shelfHeight_ > mostRows - roomKept) {
            ahead_.clear();
            asked_.clear();
            return;
        }
        const Key key = ahead_.back();
        // A letter asked for in another script is wanted by nothing that shows now.
        const bool wanted = key.script == font::script() && !find(key.character, key.pixelSize, key.outline);
        const int cost = costOf(key.pixelSize, key.outline);
        // The first wanted letter is made whatever it costs; otherwise one dearer than the whole
        // budget would block the list for good.
        if (wanted && madeOne && cost > budget) return;
        ahead_.pop_back();
        asked_.erase(key);
        if (!wanted) continue;
        budget -= cost;
        madeOne = true;
        glyphs_[key] = add(font::rasterise(key.character, key.pixelSize, key.outline));
    }
}

const GlyphAtlas::Glyph* GlyphAtlas::find(char32_t character, int pixelSize, int outline) const {
    const auto known = glyphs_.find({character, pixelSize, outline, font::script()});
    return known != glyphs_.end() ? &known->second : nullptr;
}

GlyphAtlas::Glyph GlyphAtlas::add(const font::GlyphPicture& picture) {
    if (picture.coverage.empty()) return {};
    // The clear margin is part of the glyph, so that its edges are filtered smoothly.
    const int width = picture.width + 2 * margin, height = picture.height + 2 * margin;
    if (shelfX_ + width > side) {
        shelfY_ += std::exchange(shelfHeight_, 0);
        shelfX_ = 0;
    }
    if (shelfY_ + height > rows_) {
        if (shelfY_ + height > mostRows) {
            full_ = true;
            return {};
        }
        rows_ = mostRows;
    }
    // The row width is fixed, so growing appends zeroed rows and moves no glyph. The margins are
    // never written and rely on those zeroes.
    coverage_.resize(std::size_t(side) * rows_);
    const Glyph glyph{shelfX_, shelfY_, width, height, picture.left - margin, picture.top + margin};
    for (int row = 0; row < picture.height; ++row) {
        std::copy_n(picture.coverage.begin() + row * picture.width, picture.width,
                    coverage_.begin() + (glyph.y + margin + row) * side + glyph.x + margin);
    }
    shelfX_ += width;
    shelfHeight_ = std::max(shelfHeight_, height);
    firstChanged_ = std::min(firstChanged_, shelfY_);
    lastChanged_ = std::max(lastChanged_, std::min(rows_, shelfY_ + height + margin));
    return glyph;
}

void GlyphAtlas::clear() {
    // These two outlive the reset, the count one higher; glyphs, waiting letters and the full mark
    // do not.
    const bool every = makesEvery_;
    const int clears = clears_ + 1;
    *this = {};
    makesEvery_ = every;
    clears_ = clears;
}

std::pair<int, int> GlyphAtlas::takeChangedRows() {
    // Leaves first beyond last, which stands for no change and lets the next glyph's min and max
    // start afresh.
    return {std::exchange(firstChanged_, mostRows), std::exchange(lastChanged_, 0)};
}

}  // namespace engine
