/*
 * Loads and saves pictures through SDL, and prepares them for an atlas. Pixels are held as red,
 * green, blue and alpha bytes without gaps between rows, and both load and save rely on that
 * layout.
 */
#include "pack/bitmap.h"

#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "pack/text.h"

namespace pack {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype([](SDL_Surface* surface) { SDL_FreeSurface(surface); })>;

// The library would start itself on first use, but not safely from several threads.
void startCodec() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG); });
}

}  // namespace

Bitmap Bitmap::load(const fs::path& png) {
    startCodec();
    const Surface surface(IMG_Load(png.c_str()));
    if (!surface) fail("cannot read {}: {}", png.string(), SDL_GetError());
    Bitmap bitmap(surface->w, surface->h);
    // Rows in the surface may be padded, so its own pitch is passed for reading, while the
    // bitmap's rows are exactly four bytes a pixel.
    if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, bitmap.pixels_.data(), surface->w * int{sizeof(Pixel)}) != 0) {
        fail("cannot convert {}: {}", png.string(), SDL_GetError());
    }
    return bitmap;
}

void Bitmap::save(const fs::path& png) const {
    startCodec();
    // The surface borrows the pixels and does not free them. The cast is needed because SDL takes
    // no const pointer; saving only reads.
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(pixels_.data()), width_, height_, 32,
                                                             width_ * int{sizeof(Pixel)}, SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), png.c_str()) != 0) {
        fail("cannot write {}: {}", png.string(), SDL_GetError());
    }
}

// Takes the colour of the most opaque pixel within two steps. Working in place does no harm: a
// filled pixel keeps alpha 0, so it can never be the strongest for a later one. With nothing
// visible in reach it becomes clear black.
void Bitmap::bleed() {
    constexpr int reach = 2;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (at(x, y).a != 0) continue;
            Pixel strongest;
            for (int v = std::max(y - reach, 0); v <= std::min(y + reach, height_ - 1); ++v) {
                for (int u = std::max(x - reach, 0); u <= std::min(x + reach, width_ - 1); ++u) {
                    if (at(u, v).a > strongest.a) strongest = at(u, v);
                }
            }
            at(x, y) = {strongest.r, strongest.g, strongest.b, 0};
        }
    }
}

// With a width of 10 and a margin of 2, x runs from -2 to 11 and is clamped to 0 to 9. The source
// must not be empty, and the target needs room for the margin on every side.
void Bitmap::paste(const Bitmap& source, int left, int top, int margin) {
    for (int y = -margin; y < source.height_ + margin; ++y) {
        for (int x = -margin; x < source.width_ + margin; ++x) {
            at(left + x, top + y) =
                source.at(std::clamp(x, 0, source.width_ - 1), std::clamp(y, 0, source.height_ - 1));
        }
    }
}

}  // namespace pack
