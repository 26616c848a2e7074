#include "engine/sdl/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/sdl/handle.h"

namespace engine::font {
namespace {

// Measures come in whole pixels, so they are taken at a size where that does not matter.
constexpr int measuringSize = 512;
constexpr int scriptCount = 4;

Script currentScript = Script::Japanese;

class Face {
public:
    Face(const char* file, int index) : file_(file), index_(index) {}

    TTF_Font* open() { return plain_.open(file_, index_); }

    // Plain letters and outlined ones each have a handle of their own, since setting a size or a stroke throws away
    // what the library keeps of the last, and every outlined letter is measured and filled plain.
    TTF_Font* at(int size, int outline) { return (outline > 0 ? stroked_ : plain_).at(file_, index_, size, outline); }

    bool has(char32_t character) { return TTF_GlyphIsProvided32(open(), character) != 0; }

private:
    struct Opened {
        TTF_Font* open(const char* file, int index) {
            if (font) return font.get();
            if (!TTF_WasInit()) TTF_Init();
            font.reset(TTF_OpenFontIndex(file, size, index));
            if (!font) throw std::runtime_error(std::string("cannot open the font ") + file);
            TTF_SetFontHinting(font.get(), TTF_HINTING_NONE);
            return font.get();
        }
        TTF_Font* at(const char* file, int index, int wanted, int outline) {
            TTF_Font* opened = open(file, index);
            if (wanted != size) TTF_SetFontSize(opened, size = wanted);
            if (outline != TTF_GetFontOutline(opened)) TTF_SetFontOutline(opened, outline);
            return opened;
        }
        int size = measuringSize;
        Handle<TTF_Font, TTF_CloseFont> font;
    };
    const char* file_;
    int index_;
    Opened plain_, stroked_;
};

Face& faceFor(char32_t character) {
    static Face main{MAIN_FONT_FILE, 0};
    static std::array<Face, scriptCount> fallbacks{
        {{FALLBACK_FONT_FILE, 0}, {FALLBACK_FONT_FILE, 1}, {FALLBACK_FONT_FILE, 2}, {FALLBACK_FONT_FILE, 3}}};
    return main.has(character) ? main : fallbacks[static_cast<std::size_t>(currentScript)];
}

Surface render(Face& face, char32_t character, int pixelSize, int outline) {
    Surface surface{TTF_RenderGlyph32_Blended(face.at(pixelSize, outline), character, {255, 255, 255, 255})};
    if (surface && outline > 0) {
        // The library's outline is hollow.
        SDL_Rect inside{outline, outline, 0, 0};
        SDL_BlitSurface(render(face, character, pixelSize, 0).get(), nullptr, surface.get(), &inside);
    }
    return surface;
}

// The library returns a whole line's height; only the inked part is worth a place in the atlas. Empty where nothing
// is inked.
SDL_Rect inkedArea(const SDL_Surface& surface, const auto& coverageAt) {
    int left = surface.w, right = -1, top = surface.h, bottom = -1;
    for (int y = 0; y < surface.h; ++y) {
        for (int x = 0; x < surface.w; ++x) {
            if (coverageAt(x, y) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? SDL_Rect{} : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

void setScript(Script script) { currentScript = script; }
Script script() { return currentScript; }

bool hasGlyph(char32_t character) { return faceFor(character).has(character); }

float advance(char32_t character) {
    static std::array<std::unordered_map<char32_t, float>, scriptCount> known;
    const auto [entry, isNew] = known[static_cast<std::size_t>(currentScript)].try_emplace(character, 0.f);
    if (isNew) {
        int pixels = 0;
        TTF_GlyphMetrics32(faceFor(character).at(measuringSize, 0), character, nullptr, nullptr, nullptr, nullptr,
                           &pixels);
        entry->second = static_cast<float>(pixels) / measuringSize;
    }
    return entry->second;
}

GlyphPicture rasterise(char32_t character, int pixelSize, int outline) {
    Face& face = faceFor(character);
    int minX = 0, maxY = 0;
    TTF_Font* plain = face.at(pixelSize, 0);
    TTF_GlyphMetrics32(plain, character, &minX, nullptr, nullptr, &maxY, nullptr);
    // The pen's place in the surface, which grows to hold whatever sticks out to the left or above.
    const int penX = std::max(0, -minX) + outline;
    const int baseline = std::max(TTF_FontAscent(plain), maxY) + outline;

    const Surface surface = render(face, character, pixelSize, outline);
    if (!surface) return {};
    const auto coverageAt = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
    };
    const SDL_Rect area = inkedArea(*surface, coverageAt);
    GlyphPicture picture{area.w, area.h, area.x - penX, baseline - area.y, {}};
    picture.coverage.resize(static_cast<std::size_t>(area.w) * area.h);
    auto into = picture.coverage.begin();
    for (int y = 0; y < area.h; ++y) {
        for (int x = 0; x < area.w; ++x) *into++ = coverageAt(area.x + x, area.y + y);
    }
    return picture;
}

}  // namespace engine::font
