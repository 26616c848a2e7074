#include "engine/render/text.h"

#include <array>
#include <limits>
#include <span>

#include "engine/render/camera.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/painter.h"
#include "engine/render/text_layout.h"

namespace engine {
namespace {

constexpr float capHeight = 0.78f;

// Both alignments list their low end first.
float shareOf(auto alignment) { return static_cast<float>(alignment) / 2; }

int thickening(int pixels, std::optional<float> outlineWidth) {
    return outlineWidth ? std::max(1, static_cast<int>(std::lround(pixels * *outlineWidth))) : 0;
}

// The letter as rasterised for that size on the screen, or a stand-in of a size near it, with the size it has. The
// outline, if any, is that share of the size.
std::pair<GlyphAtlas::Glyph, int> glyphFor(char32_t character, int pixels, std::optional<float> outlineWidth) {
    GlyphAtlas& atlas = GlyphAtlas::instance();
    const auto thickeningAt = [&](int size) { return thickening(size, outlineWidth); };
    if (const GlyphAtlas::Glyph* made = atlas.find(character, pixels, thickeningAt(pixels))) return {*made, pixels};
    if (!atlas.mayRasterise(pixels, thickeningAt(pixels))) {
        // The nearest size first, and the larger of two as near, which loses less when drawn smaller.
        for (int steps = 1; steps <= GlyphAtlas::stepCount; ++steps) {
            for (const int other : {GlyphAtlas::stepFrom(pixels, steps), GlyphAtlas::stepFrom(pixels, -steps)}) {
                if (const GlyphAtlas::Glyph* near = atlas.find(character, other, thickeningAt(other))) {
                    return {*near, other};
                }
            }
        }
    }
    return {atlas.glyph(character, pixels, thickeningAt(pixels)), pixels};
}

}  // namespace

REGISTER_COMPONENT(Text);

struct Text::Cache {
    std::string text;
    TextStyle style;
    Script script;
    TextLayout layout;
};

struct Text::Letters {
    using Size = std::pair<float, int>;  // of letters in the text's units, and of their glyphs in the atlas
    // The colours that the quads were given from.
    struct Colours {
        Rgba tint;
        std::optional<std::pair<Rgba, Rgba>> gradient;
        std::optional<Rgba> outline, shadow;
        bool operator==(const Colours&) const = default;
    };
    // For each letter of the face, its own colour, or where its bottom and top stand among the line's capitals.
    struct Face {
        std::optional<Rgba> colour;
        float bottom = 0, top = 0;
    };

    // What they were worked out from.
    std::shared_ptr<const Cache> laidOut;
    Rect block;
    Align align = Align::Centre;
    Vec2 shadowOffset{};
    float outlineWidth = 0;
    bool outlined = false, shadowed = false;
    int clears = 0;
    float pixelsPerUnit = 0;
    std::vector<Size> sizes;
    // Every letter was found at its own size, so that what they show holds until one of those changes.
    bool standing = false;

    // Every pass's quads in the order in which they are painted, and where each pass's lie among them.
    Painter::Quads quads;
    std::array<std::pair<std::size_t, std::size_t>, 3> passes{};  // shadow, outline, face
    std::vector<Face> faces;
    std::optional<Colours> coloured;

    std::span<Painter::Quad> of(Pass pass) {
        const auto [first, end] = passes.at(static_cast<std::size_t>(pass));
        return std::span(quads.quads).subspan(first, end - first);
    }
};

Text::KeptLetters::KeptLetters() = default;
Text::KeptLetters::KeptLetters(const KeptLetters&) {}
Text::KeptLetters& Text::KeptLetters::operator=(const KeptLetters&) {
    letters.reset();
    return *this;
}
Text::KeptLetters::~KeptLetters() = default;

void Text::setScript(Script script) { font::setScript(script); }

bool Text::canShow(std::string_view text) {
    return std::ranges::all_of(layOutText(text, {}).lines, [](const TextLayout::Line& line) {
        return std::ranges::all_of(line.letters, font::hasGlyph, &TextLayout::Letter::character);
    });
}

void Text::configure(const Markup& element) {
    Graphic::configure(element);
    element.read("text", text_);
    element.read("fontSize", fontSize);
    element.read("lineSpacing", lineSpacing);
    element.read("align", align, {{"left", Align::Left}, {"centre", Align::Centre}, {"right", Align::Right}});
    element.read("valign", verticalAlign,
                 {{"top", VerticalAlign::Top}, {"middle", VerticalAlign::Middle}, {"bottom", VerticalAlign::Bottom}});
    element.read("box", box);
    element.read("wrap", wrap);
    element.read("minScale", minScale);
    element.read("markup", markup);
    element.read("outline", outline);
    element.read("outlineWidth", outlineWidth);
    element.read("shadow", shadow);
    element.read("shadowOffset", shadowOffset);
}

Rect Text::area() const { return box ? Rect{-object().pivot * *box, (1.f - object().pivot) * *box} : object().rect(); }

const TextLayout& Text::layout() const {
    const TextStyle style{fontSize, lineSpacing, area().size(), wrap, minScale, markup};
    if (!cache_ || cache_->text != text_ || cache_->style != style || cache_->script != font::script()) {
        cache_ = std::make_shared<Cache>(Cache{text_, style, font::script(), layOutText(text_, style)});
    }
    return cache_->layout;
}

Vec2 Text::measure() const { return layout().size; }
int Text::lineCount() const { return static_cast<int>(layout().lines.size()); }
float Text::shrinkage() const { return layout().scale; }
bool Text::overflows() const { return layout().overflows; }

Rect Text::bounds() const {
    const Rect room = area();
    const Vec2 size = measure();
    const Vec2 corner = room.min + (room.size() - size) * Vec2(shareOf(align), shareOf(verticalAlign));
    return {corner, corner + size};
}

void Text::paint(Painter& painter) const {
    if (text_.empty()) return;
    const Rect block = bounds();
    if (!painter.canSee(block)) return;
    Letters& letters = lettersFor(painter.pixelsPerUnit(), block);
    std::optional<std::pair<Rgba, Rgba>> shades;
    if (gradient) shades.emplace(gradient->bottom, gradient->top);
    if (const Letters::Colours colours{tint, shades, outline, shadow}; letters.coloured != colours) {
        letters.coloured = colours;
        forEachPass([&](Pass pass) { colourPass(pass, letters); });
    }
    painter.draw(glyphTexture, letters.quads);
}

void Text::makeLetters(float smallest, float largest, std::string_view characters) const {
    if (text_.empty() && characters.empty()) return;
    const Transform toScreen = viewOf(object()).toScreen() * object().worldTransform();
    const float pixelsPerUnit = std::max(glm::length(toScreen.xAxis), glm::length(toScreen.yAxis));
    // The shadow is drawn as thick as the outline, where there is one.
    std::vector<std::optional<float>> ways{std::nullopt};
    if (outline) ways.push_back(outlineWidth);
    std::vector<char32_t> others;
    for (const TextLayout::Line& line : layOutText(characters, {}).lines) {
        for (const TextLayout::Letter& letter : line.letters) others.push_back(letter.character);
    }
    // Each size of its letters asks for every step of the atlas that it passes through as it grows and shrinks.
    std::vector<float> sizes;
    for (const TextLayout::Line& line : layout().lines) {
        for (const TextLayout::Letter& letter : line.letters) {
            if (std::ranges::find(sizes, letter.size) == sizes.end()) sizes.push_back(letter.size);
        }
    }
    GlyphAtlas& atlas = GlyphAtlas::instance();
    for (const float size : sizes) {
        const float pixels = size * pixelsPerUnit;
        const int last = GlyphAtlas::rasterSize(pixels * std::max(smallest, largest));
        for (int step = GlyphAtlas::rasterSize(pixels * std::min(smallest, largest));;
             step = GlyphAtlas::stepFrom(step, 1)) {
            for (const std::optional<float> way : ways) {
                const auto make = [&](char32_t character) { atlas.makeAhead(character, step, thickening(step, way)); };
                if (!others.empty()) std::ranges::for_each(others, make);
                for (const TextLayout::Line& line : layout().lines) {
                    for (const TextLayout::Letter& letter : line.letters) {
                        if (others.empty() && letter.size == size) make(letter.character);
                    }
                }
            }
            if (step >= last) break;
        }
    }
}

Text::Letters& Text::lettersFor(float pixelsPerUnit, const Rect& block) const {
    if (!kept_.letters) kept_.letters = std::make_unique<Letters>();
    Letters& letters = *kept_.letters;
    const int clears = GlyphAtlas::instance().clears();
    // A text that grows or shrinks mostly stays within a size step of the atlas from one frame to the next.
    const auto sameSizes = [&] {
        if (pixelsPerUnit == letters.pixelsPerUnit) return true;
        for (const auto& [size, pixels] : letters.sizes) {
            if (GlyphAtlas::rasterSize(size * pixelsPerUnit) != pixels) return false;
        }
        letters.pixelsPerUnit = pixelsPerUnit;
        return true;
    };
    if (letters.standing && letters.laidOut == cache_ && letters.block == block && letters.align == align &&
        letters.shadowOffset == shadowOffset && letters.outlineWidth == outlineWidth &&
        letters.outlined == outline.has_value() && letters.shadowed == shadow.has_value() && letters.clears == clears &&
        sameSizes()) {
        return letters;
    }

    letters.laidOut = cache_;
    letters.block = block;
    letters.align = align;
    letters.shadowOffset = shadowOffset;
    letters.outlineWidth = outlineWidth;
    letters.outlined = outline.has_value();
    letters.shadowed = shadow.has_value();
    letters.clears = clears;
    letters.pixelsPerUnit = pixelsPerUnit;
    letters.sizes.clear();
    for (const TextLayout::Line& line : cache_->layout.lines) {
        for (const TextLayout::Letter& letter : line.letters) {
            if (std::ranges::find(letters.sizes, letter.size, &Letters::Size::first) == letters.sizes.end())
                letters.sizes.emplace_back(letter.size, GlyphAtlas::rasterSize(letter.size * pixelsPerUnit));
        }
    }
    // In the order in which they are painted, which is the order in which the atlas makes what a frame allows.
    letters.standing = true;
    letters.quads.quads.clear();
    letters.quads.reach = {Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    letters.quads.changed = true;
    letters.coloured.reset();
    letters.passes = {};
    letters.faces.clear();
    forEachPass([&](Pass pass) { placeLetters(letters, pass); });
    // A full atlas gives nothing for what it lacks, until it is cleared.
    if (GlyphAtlas::instance().full()) letters.standing = false;
    return letters;
}

void Text::placeLetters(Letters& letters, Pass pass) const {
    const bool thick = outline && pass != Pass::Face;
    Painter::Quads& quads = letters.quads;
    auto& [first, end] = letters.passes.at(static_cast<std::size_t>(pass));
    first = quads.quads.size();
    const Rect& block = letters.block;
    for (const TextLayout::Line& line : cache_->layout.lines) {
        const Vec2 start{block.min.x + (block.size().x - line.width) * shareOf(align), block.max.y - line.baseline};
        for (const TextLayout::Letter& letter : line.letters) {
            const int asked = letters.sizes.size() == 1
                                  ? letters.sizes.front().second
                                  : std::ranges::find(letters.sizes, letter.size, &Letters::Size::first)->second;
            const auto [glyph, pixels] =
                glyphFor(letter.character, asked, thick ? std::optional(outlineWidth) : std::nullopt);
            // A stand-in of another size shows until a later frame makes the letter at its own.
            if (pixels != asked) letters.standing = false;
            const float unit = letter.size / pixels;
            const Vec2 pen = start + Vec2(letter.x, 0) + (pass == Pass::Shadow ? shadowOffset * letter.size : Vec2(0));
            const Vec2 corner = pen + Vec2(glyph.left, glyph.top - glyph.height) * unit;
            const Rect place{corner, corner + Vec2(glyph.width, glyph.height) * unit};
            const Rect texels{{glyph.x, glyph.y + glyph.height}, {glyph.x + glyph.width, glyph.y}};
            quads.quads.push_back({place, texels, {}, {}});
            quads.reach = {glm::min(quads.reach.min, place.min), glm::max(quads.reach.max, place.max)};
            if (pass != Pass::Face) continue;
            const float capitals = letter.size * capHeight;
            letters.faces.push_back(
                {letter.colour, (place.min.y - start.y) / capitals, (place.max.y - start.y) / capitals});
        }
    }
    end = quads.quads.size();
}

void Text::colourPass(Pass pass, Letters& letters) const {
    const std::span<Painter::Quad> quads = letters.of(pass);
    const auto faded = [&](const Rgba& own) { return own.withAlpha(own.a * tint.a); };
    const auto colour = [&](Painter::Quad& quad, const Rgba& bottom, const Rgba& top) {
        if (quad.bottom == bottom && quad.top == top) return;
        quad.bottom = bottom;
        quad.top = top;
        letters.quads.changed = true;
    };
    if (pass != Pass::Face) {
        const Rgba own = faded(pass == Pass::Outline ? *outline : *shadow);
        for (Painter::Quad& quad : quads) colour(quad, own, own);
        return;
    }
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const Letters::Face& face = letters.faces[i];
        if (face.colour) {
            const Rgba own = faded(*face.colour);
            colour(quads[i], own, own);
        } else {
            colour(quads[i], colourAt(face.bottom), colourAt(face.top));
        }
    }
}

}  // namespace engine
