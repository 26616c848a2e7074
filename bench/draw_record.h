// What the draw recorder writes and the replay reads: each call to SDL's renderer as an operation and its arguments.
#pragma once

#include <cstdint>

namespace draw_record {

enum class Op : std::int32_t {
    createTexture,
    destroyTexture,
    updateTexture,
    textureBlendMode,
    textureScaleMode,
    renderTarget,
    drawColour,
    drawBlendMode,
    clear,
    viewport,
    fillRects,
    geometry,
    readPixels,
    present,
};

struct Texture {
    std::int32_t id;
    std::uint32_t format;
    std::int32_t access, w, h;
};

}  // namespace draw_record
