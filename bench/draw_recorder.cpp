// Loaded into the game with LD_PRELOAD: writes every call that it makes to SDL's renderer into the file that
// PUFFMERE_RECORD names, with the pixels and vertices that each call hands over, so that `puffmere-draw-replay` can
// make the same calls alone and show what the graphics driver takes for the game's pictures without the game.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "draw_record.h"

namespace {

using namespace draw_record;

// RTLD_NEXT finds the definition that comes after this library in the search order, which is SDL's
// own. Calling the SDL function by its plain name from its wrapper would enter the wrapper again
// and recurse without end.
template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Opened at the first write and kept for the life of the process. Without the variable, or if the
// file cannot be opened, this stays null: put and putBytes then write nothing, and the calls still
// go on to SDL.
std::FILE* file() {
    static std::FILE* const opened = [] {
        const char* path = std::getenv("PUFFMERE_RECORD");
        return path ? std::fopen(path, "wb") : nullptr;
    }();
    return opened;
}

// Writes the value's bytes as they lie in memory, so the replay must read back the same type in
// the same order. That is why enums and flags are cast to a fixed width before they come here.
template <class T>
void put(const T& value) {
    if (file()) std::fwrite(&value, sizeof value, 1, file());
}
// The length goes first, even when it is zero, so that the reader stays in step across an empty
// block.
void putBytes(const void* data, std::size_t size) {
    put(std::uint64_t(size));
    if (file() && size) std::fwrite(data, 1, size, file());
}

std::map<SDL_Texture*, std::int32_t>& textures() {
    static std::map<SDL_Texture*, std::int32_t> known;
    return known;
}
// -1 stands for no texture, such as the window as render target, and -2 for a texture whose
// creation was not recorded. The replay finds neither number among its textures and passes null
// for both.
std::int32_t idOf(SDL_Texture* texture) {
    if (!texture) return -1;
    const auto found = textures().find(texture);
    return found == textures().end() ? -2 : found->second;
}
// The flag tells a null rectangle from an empty one. Four numbers follow either way, which keeps
// the record's size fixed.
void putRect(const SDL_Rect* rect) {
    put(std::int32_t(rect != nullptr));
    put(rect ? *rect : SDL_Rect{});
}

}  // namespace

extern "C" {

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    SDL_Texture* const texture =
        next<decltype(&SDL_CreateTexture)>("SDL_CreateTexture")(renderer, format, access, w, h);
    // A failed creation is neither recorded nor numbered.
    if (!texture) return texture;
    static std::int32_t count = 0;
    // Assigned rather than inserted, since SDL may hand out a destroyed texture's address again.
    // Numbers are not reused: after texture 0 is destroyed, the next one is still 1.
    textures()[texture] = count;
    put(Op::createTexture);
    put(Texture{count++, format, access, w, h});
    return texture;
}

void SDL_DestroyTexture(SDL_Texture* texture) {
    // Forgotten before SDL frees it, while the pointer is still valid as a key.
    if (const std::int32_t id = idOf(texture); id >= 0) {
        put(Op::destroyTexture);
        put(id);
        textures().erase(texture);
    }
    next<decltype(&SDL_DestroyTexture)>("SDL_DestroyTexture")(texture);
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    int w = 0, h = 0;
    // A null rectangle means the whole texture, whose size has to be asked for to know how many
    // bytes to copy. The record then holds an explicit area, which the replay reads its width
    // from.
    next<decltype(&SDL_QueryTexture)>("SDL_QueryTexture")(texture, nullptr, nullptr, &w, &h);
    const SDL_Rect area = rect ? *rect : SDL_Rect{0, 0, w, h};
    put(Op::updateTexture);
    put(idOf(texture));
    putRect(&area);
    // Rows packed tightly, four bytes a pixel, as every texture of the game has.
    std::vector<std::uint8_t> packed(std::size_t(area.w) * area.h * 4);
    // The source starts at the area's first pixel, so rows count from 0 whatever area.y is. With a
    // width of 100 and a pitch of 1024, row 2 is read at byte 2048 and packed at byte 800.
    for (int y = 0; y < area.h; ++y) {
        std::memcpy(packed.data() + std::size_t(y) * area.w * 4,
                    static_cast<const std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch, std::size_t(area.w) * 4);
    }
    putBytes(packed.data(), packed.size());
    return next<decltype(&SDL_UpdateTexture)>("SDL_UpdateTexture")(texture, rect, pixels, pitch);
}

int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
    put(Op::textureBlendMode);
    put(idOf(texture));
    put(std::int32_t(mode));
    return next<decltype(&SDL_SetTextureBlendMode)>("SDL_SetTextureBlendMode")(texture, mode);
}

int SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
    put(Op::textureScaleMode);
    put(idOf(texture));
    put(std::int32_t(mode));
    return next<decltype(&SDL_SetTextureScaleMode)>("SDL_SetTextureScaleMode")(texture, mode);
}

int SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture) {
    put(Op::renderTarget);
    put(idOf(texture));
    return next<decltype(&SDL_SetRenderTarget)>("SDL_SetRenderTarget")(renderer, texture);
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    put(Op::drawColour);
    put(SDL_Color{r, g, b, a});
    return next<decltype(&SDL_SetRenderDrawColor)>("SDL_SetRenderDrawColor")(renderer, r, g, b, a);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode) {
    put(Op::drawBlendMode);
    put(std::int32_t(mode));
    return next<decltype(&SDL_SetRenderDrawBlendMode)>("SDL_SetRenderDrawBlendMode")(renderer, mode);
}

int SDL_RenderClear(SDL_Renderer* renderer) {
    put(Op::clear);
    return next<decltype(&SDL_RenderClear)>("SDL_RenderClear")(renderer);
}

int SDL_RenderSetViewport(SDL_Renderer* renderer, const SDL_Rect* rect) {
    put(Op::viewport);
    putRect(rect);
    return next<decltype(&SDL_RenderSetViewport)>("SDL_RenderSetViewport")(renderer, rect);
}

int SDL_RenderFillRectsF(SDL_Renderer* renderer, const SDL_FRect* rects, int count) {
    put(Op::fillRects);
    // The count is not written, as it follows from the length: three rectangles of 16 bytes make
    // 48.
    putBytes(rects, sizeof *rects * std::size_t(count));
    return next<decltype(&SDL_RenderFillRectsF)>("SDL_RenderFillRectsF")(renderer, rects, count);
}

int SDL_RenderGeometryRaw(SDL_Renderer* renderer, SDL_Texture* texture, const float* xy, int xyStride,
                          const SDL_Color* colours, int colourStride, const float* uv, int uvStride, int vertices,
                          const void* indices, int indexCount, int indexSize) {
    put(Op::geometry);
    put(idOf(texture));
    // The vertices that the indices reach, packed.
    std::vector<float> positions, texels;
    std::vector<SDL_Color> packedColours;
    // Strides are in bytes, hence the steps through char pointers: at a stride of 20, vertex 3
    // starts at byte 60. Vertices keep their order and none is dropped, so the indices can be
    // written unchanged.
    for (int i = 0; i < vertices; ++i) {
        const auto* at =
            reinterpret_cast<const float*>(reinterpret_cast<const char*>(xy) + std::ptrdiff_t(i) * xyStride);
        positions.insert(positions.end(), at, at + 2);
        packedColours.push_back(*reinterpret_cast<const SDL_Color*>(reinterpret_cast<const char*>(colours) +
                                                                    std::ptrdiff_t(i) * colourStride));
        // Without texture coordinates the block stays empty, which the replay turns back into a
        // null pointer.
        if (uv) {
            const auto* t =
                reinterpret_cast<const float*>(reinterpret_cast<const char*>(uv) + std::ptrdiff_t(i) * uvStride);
            texels.insert(texels.end(), t, t + 2);
        }
    }
    putBytes(positions.data(), positions.size() * sizeof(float));
    putBytes(packedColours.data(), packedColours.size() * sizeof(SDL_Color));
    putBytes(texels.data(), texels.size() * sizeof(float));
    // Needed to get the index count back from the block's length: 12 bytes at size 2 are six
    // indices.
    put(std::int32_t(indexSize));
    putBytes(indices, indices ? std::size_t(indexCount) * std::size_t(indexSize) : 0);
    return next<decltype(&SDL_RenderGeometryRaw)>("SDL_RenderGeometryRaw")(
        renderer, texture, xy, xyStride, colours, colourStride, uv, uvStride, vertices, indices, indexCount, indexSize);
}

int SDL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch) {
    put(Op::readPixels);
    putRect(rect);
    return next<decltype(&SDL_RenderReadPixels)>("SDL_RenderReadPixels")(renderer, rect, format, pixels, pitch);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    put(Op::present);
    // Flushed once a picture, so that a game that ends abruptly still leaves its presented
    // pictures in the file.
    if (file()) std::fflush(file());
    next<decltype(&SDL_RenderPresent)>("SDL_RenderPresent")(renderer);
}

}  // extern "C"
