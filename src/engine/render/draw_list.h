// A frame's picture as plain triangles, grouped into as few draw calls as their order allows.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// An atlas page's number, one of the two values below, a still picture's (see `DrawList::stills`) or a soft one's
// (`DrawList::softs`).
using TextureId = int;
inline constexpr TextureId noTexture = -1;
inline constexpr TextureId glyphTexture = -2;
constexpr TextureId softTexture(int soft) { return std::numeric_limits<TextureId>::min() + soft; }
constexpr bool isSoft(TextureId texture) { return texture < std::numeric_limits<TextureId>::min() / 2; }
constexpr int softOf(TextureId texture) { return texture - std::numeric_limits<TextureId>::min(); }
constexpr TextureId stillTexture(int still) { return -3 - still; }
constexpr bool isStill(TextureId texture) { return texture <= stillTexture(0) && !isSoft(texture); }
constexpr int stillOf(TextureId texture) { return -3 - texture; }

struct Material {
    TextureId texture = noTexture;
    bool additive = false;

    bool operator==(const Material&) const = default;
};

struct DrawList {
    struct Vertex {
        // Left unset, so that room for vertices is made without writing it twice: painting sets each one it adds.
        Vertex() {}
        Vertex(Vec2 position, Vec2 texel, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
            : position(position), texel(texel), r(r), g(g), b(b), a(a) {}

        Vec2 position;  // screen pixels from the top left
        // Texture pixels from the top left. On an atlas page, x is negative (its sign bit set, even where it is 0)
        // where the polygon is sampled from the page's half size, which suits a pixel that spans many texels: each
        // polygon's pixels lie at one scale, so painting chooses for each. A page holds no negative texel.
        Vec2 texel;
        std::uint8_t r, g, b, a;
    };
    // A batch's indices count from its first vertex, so that two bytes hold each: all the vertices that a batch uses
    // lie within `mostVerticesPerBatch` of its first.
    using Index = std::uint16_t;
    static constexpr int mostVerticesPerBatch = std::numeric_limits<Index>::max() + 1;
    struct Batch {
        Material material;
        int firstIndex = 0;
        int indexCount = 0;
        int firstVertex = 0;
    };

    Vec2 screenSize{};
    // The screen pixels that the triangles cover, each as often as it is drawn over: what the frame costs to fill.
    double filledPixels = 0;
    std::vector<Vertex> vertices;
    std::vector<Index> indices;
    std::vector<Batch> batches;

    // Graphics that stay as they are from frame to frame are drawn into a picture of the screen's size, which
    // batches then draw from (`stillTexture`), its colours premultiplied by its coverage. In a frame whose batches
    // draw from one, its list is its contents as they are; the picture need be drawn anew only when they change.
    struct Still {
        std::uint64_t contents = 0;  // a fingerprint of the list
        std::unique_ptr<DrawList> picture;
    };
    std::vector<Still> stills;

    // Soft graphics that follow one another in the drawing order are drawn, in every frame that shows them so, into
    // a picture at a share of the screen's resolution, premultiplied as a still picture is, which batches then draw
    // from (`softTexture`) over the boxes that its graphics touch. Only those boxes, in screen pixels, need be
    // cleared in the picture before it is drawn.
    struct Soft {
        std::unique_ptr<DrawList> picture;
        std::vector<Rect> boxes;
    };
    static constexpr float softScale = 0.5f;
    std::vector<Soft> softs;
};

}  // namespace engine
