#include "engine/render/text.h"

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
    if (shadow) paintPass(painter, Pass::Shadow, block);
    if (outline) paintPass(painter, Pass::Outline, block);
    paintPass(painter, Pass::Face, block);
}

void Text::makeLetters() const {
    if (text_.empty()) return;
    const Transform toScreen = viewOf(object()).toScreen() * object().worldTransform();
    const float pixelsPerUnit = std::max(glm::length(toScreen.xAxis), glm::length(toScreen.yAxis));
    // The shadow is drawn as thick as the outline, where there is one.
    std::vector<std::optional<float>> ways{std::nullopt};
    if (outline) ways.push_back(outlineWidth);
    for (const TextLayout::Line& line : layout().lines) {
        for (const TextLayout::Letter& letter : line.letters) {
            for (const std::optional<float> way : ways) {
                const int pixels = GlyphAtlas::rasterSize(letter.size * pixelsPerUnit);
                GlyphAtlas::instance().glyph(letter.character, pixels, thickening(pixels, way));
            }
        }
    }
}

void Text::paintPass(Painter& painter, Pass pass, const Rect& block) const {
    const float pixelsPerUnit = painter.pixelsPerUnit();
    const bool thick = outline && pass != Pass::Face;
    // Most letters of a text share one size, whose size in the atlas is worked out once.
    float lastSize = -1;
    int lastPixels = 0;
    for (const TextLayout::Line& line : layout().lines) {
        const Vec2 start{block.min.x + (block.size().x - line.width) * shareOf(align), block.max.y - line.baseline};
        for (const TextLayout::Letter& letter : line.letters) {
            if (letter.size != lastSize) {
                lastSize = letter.size;
                lastPixels = GlyphAtlas::rasterSize(letter.size * pixelsPerUnit);
            }
            const auto [glyph, pixels] =
                glyphFor(letter.character, lastPixels, thick ? std::optional(outlineWidth) : std::nullopt);
            const float unit = letter.size / pixels;
            const Vec2 pen = start + Vec2(letter.x, 0) + (pass == Pass::Shadow ? shadowOffset * letter.size : Vec2(0));
            const Vec2 corner = pen + Vec2(glyph.left, glyph.top - glyph.height) * unit;
            const Rect place{corner, corner + Vec2(glyph.width, glyph.height) * unit};
            const Rect texels{{glyph.x, glyph.y + glyph.height}, {glyph.x + glyph.width, glyph.y}};
            const auto colour = [&](float y) {
                if (pass == Pass::Face && !letter.colour) return colourAt((y - start.y) / (letter.size * capHeight));
                const Rgba own = pass == Pass::Face ? *letter.colour : pass == Pass::Outline ? *outline : *shadow;
                return own.withAlpha(own.a * tint.a);
            };
            painter.draw(glyphTexture, quad(place, texels, colour(place.min.y), colour(place.max.y)));
        }
    }
}

}  // namespace engine
