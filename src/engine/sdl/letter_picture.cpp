/*
 * Draws one glyph onto a plain square in memory and encodes it as PNG bytes. The font code gives
 * the glyph as a coverage map, which is blended over the colour pixel by pixel into an RGBA
 * buffer. SDL wraps that buffer as a surface, and SDL_image writes the PNG through a small custom
 * stream that appends to a string.
 */
#include "engine/sdl/letter_picture.h"

#include <SDL_image.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/text_layout.h"
#include "engine/sdl/font.h"
#include "engine/sdl/handle.h"

namespace engine {
namespace {

constexpr float letterShare = 0.6f;
constexpr int bytesPerPixel = 4;

// Clamps first, then rounds by adding a half: 0.5 gives 127.5 + 0.5, so 128.
std::uint8_t channel(float share) { return static_cast<std::uint8_t>(std::clamp(share, 0.f, 1.f) * 255 + 0.5f); }

// Collects what the library writes, so that the file can be kept whole or not at all.
SDL_RWops* writerInto(std::string& bytes) {
    SDL_RWops* writer = SDL_AllocRW();
    if (!writer) return nullptr;
    writer->hidden.unknown.data1 = &bytes;
    writer->size = [](SDL_RWops* self) {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    // Moves nothing and reports the end, since writes only ever append.
    writer->seek = [](SDL_RWops* self, Sint64, int) {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    writer->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    writer->write = [](SDL_RWops* self, const void* from, size_t size, size_t count) {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(from), size * count);
        return count;
    };
    // Frees the stream alone; the string it filled belongs to the caller.
    writer->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    return writer;
}

}  // namespace

std::optional<std::string> letterPicture(std::string_view name, Rgba colour, int side) {
    if (side <= 0) return std::nullopt;
    std::string_view rest = name;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    char32_t letter = rest.empty() ? U'?' : takeCharacter(rest);
    letter = static_cast<char32_t>(u_toupper(static_cast<UChar32>(letter)));
    // Checked after capitalising, since the capital is what gets drawn.
    if (!font::hasGlyph(letter)) letter = U'?';
    const font::GlyphPicture glyph =
        font::rasterise(letter, static_cast<int>(static_cast<float>(side) * letterShare), 0);

    std::string pixels(static_cast<size_t>(side * side * bytesPerPixel), '\0');
    // Negative when the glyph is larger than the square, which then crops it on both sides.
    const int left = (side - glyph.width) / 2;
    const int top = (side - glyph.height) / 2;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int gx = x - left, gy = y - top;
            const float ink = gx >= 0 && gy >= 0 && gx < glyph.width && gy < glyph.height
                                  ? static_cast<float>(glyph.coverage[static_cast<size_t>(gy * glyph.width + gx)]) / 255
                                  : 0;
            auto* pixel = reinterpret_cast<std::uint8_t*>(&pixels[static_cast<size_t>((y * side + x) * bytesPerPixel)]);
            // Moves each channel towards white by the ink: 0.2 stays 0.2 at no ink, becomes 0.6 at
            // half and 1 at full.
            pixel[0] = channel(colour.r + (1 - colour.r) * ink);
            pixel[1] = channel(colour.g + (1 - colour.g) * ink);
            pixel[2] = channel(colour.b + (1 - colour.b) * ink);
            pixel[3] = 255;
        }
    }
    // The surface borrows the buffer without copying it, so `pixels` must stay alive and keep its
    // size until the PNG is written.
    const Surface surface{SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), side, side, bytesPerPixel * 8,
                                                             side * bytesPerPixel, SDL_PIXELFORMAT_RGBA32)};
    std::string png;
    SDL_RWops* writer = surface ? writerInto(png) : nullptr;
    // The 1 hands the writer to SDL_image to close, so it is not freed here.
    if (!writer || IMG_SavePNG_RW(surface.get(), writer, 1) != 0 || png.empty()) return std::nullopt;
    return png;
}

}  // namespace engine
