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
    [[gnu::always_inline]] void add(const Material& material, int firstVertex, int vertexCount, const Rect& bounds) {
        open(material, bounds, 3 * (vertexCount - 2), firstVertex, vertexCount, false);
    }
    // A band of quads between two rows of consecutive vertices, each row `rowLength` long: quad i has the corners i
    // and i + 1 of the first row and then i + 1 and i of the second, as a polygon of them would.
    void addBand(const Material& material, int firstVertex, int rowLength, const Rect& bounds) {
        open(material, bounds, 6 * (rowLength - 1), firstVertex, 2 * rowLength, true);
    }
    void close();
    void writeTo(DrawList& list);

    // Where a walk over the polygons given stopped.
    struct Walked {
        std::size_t fans = 0;
        int repeat = 0;  // of those fans
    };
    // Each polygon given since the walk stopped, in the order given, as (first vertex, vertex count, band); the walk
    // then stops at the last.
    template <class Each>
    void walk(Walked& walked, Each each) const {
        for (; walked.fans < fans_.size(); ++walked.fans, walked.repeat = 0) {
            const Fans& fans = fans_[walked.fans];
            for (int i = walked.repeat; i < fans.repeat; ++i)
                each(fans.firstVertex + i * fans.vertexCount, int(fans.vertexCount), bool(fans.band));
            // Its last fans may grow still.
            if (walked.fans + 1 == fans_.size()) {
                walked.repeat = fans.repeat;
                return;
            }
        }
    }

    static constexpr int tilesAcross = 32;
    // Eight tiles' call numbers, which the processor compares and writes at once.
    using Lanes = std::int16_t __attribute__((vector_size(16)));
    static constexpr int lanes = 8;
    using Row = std::array<Lanes, tilesAcross / lanes>;

private:
    struct Call {
        Material material;
        int firstVertex = 0;  // of its first polygon, from which its indices count
        int indexCount = 0;
        // Its polygons, in the order given, as the runs of them placed together.
        int firstRun = -1, lastRun = -1;
    };
    // Polygons of one shape that follow one another in the list, `repeat` of them, each `vertexCount` long; or bands,
    // each of two rows of `vertexCount / 2`.
    struct Fans {
        int firstVertex;
        std::uint16_t vertexCount;
        // No more than a call's reach of vertices, in polygons of three or more.
        std::uint16_t repeat : 15;
        bool band : 1;
    };
    // Polygons placed together, and the next run of the same call.
    struct Run {
        std::size_t firstFans, endFans;
        int next = -1;
    };

    // Joins the polygon to the open ones, or places those and opens it anew. Most polygons of a particle system
    // follow the last in its shape, which takes little more than widening the box, and less than a call.
    [[gnu::always_inline]] void open(const Material& material, const Rect& bounds, int indexCount, int firstVertex,
                                     int vertexCount, bool band) {
        const int end = firstVertex + vertexCount;
        if (isOpen_ && material == openMaterial_ && end - openFirst_ <= DrawList::mostVerticesPerBatch) {
            openBounds_ = {glm::min(openBounds_.min, bounds.min), glm::max(openBounds_.max, bounds.max)};
            openEnd_ = end;
            openIndices_ += indexCount;
            Fans& last = fans_.back();
            if (last.band == band && last.vertexCount == vertexCount &&
                last.firstVertex + vertexCount * last.repeat == firstVertex) {
                ++last.repeat;
            } else {
                startFans(firstVertex, vertexCount, band);
            }
        } else {
            openAnew(material, bounds, indexCount, firstVertex, vertexCount, band);
        }
    }
    void startFans(int firstVertex, int vertexCount, bool band);
    void openAnew(const Material& material, const Rect& bounds, int indexCount, int firstVertex, int vertexCount,
                  bool band);

    // The indices of a band's quads, from its first vertex.
    const std::vector<DrawList::Index>& bandPattern(int row);
    // Places the open polygons in the first call of their material that lies past whatever is under them.
    void place();

    Vec2 tileSize_{};
    std::vector<Call> calls_;
    std::vector<Fans> fans_;  // in the order given
    std::vector<Run> runs_;
    std::vector<std::vector<DrawList::Index>> bandPatterns_;  // by the length of their rows
    // The polygons not yet placed, if any: those from `openFans_` on, from vertex `openFirst_` to `openEnd_`.
    std::size_t openFans_ = 0;
    bool isOpen_ = false;
    Material openMaterial_;
    Rect openBounds_;
    int openIndices_ = 0;
    int openFirst_ = 0, openEnd_ = 0;
    // For each tile of the screen, the last call that draws there.
    std::array<Row, tilesAcross> lastCall_{};
};

}  // namespace engine
