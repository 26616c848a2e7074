// Gathers polygons into few draw calls. A polygon may join an earlier call of its material as long as nothing that
// was given in between lies under it, so the picture is the one that drawing in the given order would make.
#pragma once

#include <array>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

class Batcher {
public:
    explicit Batcher(Vec2 screenSize) : tileSize_(screenSize / float(tilesAcross)) {}

    // A convex polygon of consecutive vertices, with the box around it on the screen.
    void add(const Material& material, int firstVertex, int vertexCount, const Rect& bounds);
    void writeTo(DrawList& list) const;

private:
    static constexpr int tilesAcross = 32;
    struct Call {
        Material material;
        std::vector<int> indices;
    };

    Vec2 tileSize_;
    std::vector<Call> calls_;
    // For each tile of the screen, the last call that draws there.
    std::array<std::array<int, tilesAcross>, tilesAcross> lastCall_{};
};

}  // namespace engine
