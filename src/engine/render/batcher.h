// Gathers polygons into few draw calls. A polygon may join an earlier call of its material as long as nothing that
// was given in between lies under it, so the picture is the one that drawing in the given order would make.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

class Batcher {
public:
    explicit Batcher(Vec2 screenSize = {}) { begin(screenSize); }

    // Forgets what was added, keeping the room it took, so that a frame after the first allocates nothing.
    void begin(Vec2 screenSize);
    // A convex polygon of consecutive vertices, with the box around it on the screen. Polygons of one material given
    // one after another join one call together, as if they were one with the box around them all, until `close()`:
    // finding a call for each of a thousand particles costs more than it saves.
    void add(const Material& material, int firstVertex, int vertexCount, const Rect& bounds);
    // A band of quads between two rows of consecutive vertices, each row `rowLength` long: quad i has the corners i
    // and i + 1 of the first row and then i + 1 and i of the second, as a polygon of them would.
    void addBand(const Material& material, int firstVertex, int rowLength, const Rect& bounds);
    void close();
    void writeTo(DrawList& list);

    static constexpr int tilesAcross = 32;
    // Eight tiles' call numbers, which the processor compares and writes at once.
    using Lanes = std::int16_t __attribute__((vector_size(16)));
    static constexpr int lanes = 8;
    using Row = std::array<Lanes, tilesAcross / lanes>;

private:
    struct Call {
        Material material;
        int indexCount = 0;
        int nextIndex = 0;  // while writing
    };
    // A polygon's vertices, or a band's.
    struct Fan {
        int call;
        int firstVertex, vertexCount;
        bool band = false;
    };

    void open(const Material& material, const Rect& bounds, int indexCount, const Fan& fan);

    // Places the open polygons in the first call of their material that lies past whatever is under them.
    void place();

    Vec2 tileSize_{};
    std::vector<Call> calls_;
    std::vector<Fan> fans_;  // in the order given
    // The polygons not yet placed: those from `openFan_` on.
    std::size_t openFan_ = 0;
    Material openMaterial_;
    Rect openBounds_;
    int openIndices_ = 0;
    // For each tile of the screen, the last call that draws there.
    std::array<Row, tilesAcross> lastCall_{};
};

}  // namespace engine
