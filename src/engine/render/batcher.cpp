#include "engine/render/batcher.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

void Batcher::begin(Vec2 screenSize) {
    tileSize_ = screenSize / float(tilesAcross);
    calls_.clear();
    fans_.clear();
    openFan_ = 0;
    openIndices_ = 0;
    lastCall_ = {};
}

void Batcher::add(const Material& material, int firstVertex, int vertexCount, const Rect& bounds) {
    open(material, bounds, 3 * (vertexCount - 2), {0, firstVertex, vertexCount});
}

void Batcher::addBand(const Material& material, int firstVertex, int rowLength, const Rect& bounds) {
    open(material, bounds, 6 * (rowLength - 1), {0, firstVertex, 2 * rowLength, true});
}

void Batcher::open(const Material& material, const Rect& bounds, int indexCount, const Fan& fan) {
    if (openFan_ < fans_.size() && material != openMaterial_) place();
    if (openFan_ == fans_.size()) {
        openMaterial_ = material;
        openBounds_ = bounds;
    } else {
        openBounds_ = {glm::min(openBounds_.min, bounds.min), glm::max(openBounds_.max, bounds.max)};
    }
    openIndices_ += indexCount;
    fans_.push_back(fan);
}

void Batcher::close() {
    if (openFan_ < fans_.size()) place();
}

void Batcher::place() {
    const auto tileAt = [this](Vec2 point) {
        return glm::ivec2(glm::clamp(point / tileSize_, 0.f, float(tilesAcross - 1)));
    };
    const glm::ivec2 low = tileAt(openBounds_.min), high = tileAt(openBounds_.max);

    // Whole rows are read and written, through a mask of the columns that the polygons span.
    Row columns;
    for (int part = 0; part < std::ssize(columns); ++part) {
        Lanes column;
        for (int lane = 0; lane < lanes; ++lane) column[lane] = static_cast<std::int16_t>(part * lanes + lane);
        columns[part] = column >= static_cast<std::int16_t>(low.x) & column <= static_cast<std::int16_t>(high.x);
    }
    Lanes latest{};
    for (int row = low.y; row <= high.y; ++row) {
        for (int part = 0; part < std::ssize(columns); ++part) {
            const Lanes tiles = lastCall_[row][part] & columns[part];
            latest = tiles > latest ? tiles : latest;
        }
    }
    int chosen = 0;
    for (int lane = 0; lane < lanes; ++lane) chosen = std::max<int>(chosen, latest[lane]);

    const auto count = static_cast<int>(calls_.size());
    // A tile's number stops at the largest that it holds, which then stands for that call and all those after it:
    // only the last call is sure to lie past them.
    constexpr int mostCalls = std::numeric_limits<std::int16_t>::max();
    int call = chosen == mostCalls ? count - 1 : chosen;
    while (call < count && calls_[call].material != openMaterial_) ++call;
    if (call == count) calls_.push_back({openMaterial_});
    const auto number = static_cast<std::int16_t>(std::min(call, mostCalls));
    for (int row = low.y; row <= high.y; ++row) {
        for (int part = 0; part < std::ssize(columns); ++part) {
            Lanes& tiles = lastCall_[row][part];
            tiles = (tiles & ~columns[part]) | (number & columns[part]);
        }
    }

    calls_[call].indexCount += std::exchange(openIndices_, 0);
    for (; openFan_ < fans_.size(); ++openFan_) fans_[openFan_].call = call;
}

void Batcher::writeTo(DrawList& list) {
    close();
    list.batches.clear();
    int total = 0;
    for (Call& call : calls_) {
        list.batches.push_back({call.material, total, call.indexCount});
        call.nextIndex = total;
        total += call.indexCount;
    }
    list.indices.resize(total);
    int* const indices = list.indices.data();
    for (const auto& [number, first, vertexCount, band] : fans_) {
        int* at = indices + calls_[number].nextIndex;
        if (band) {
            const int row = vertexCount / 2;
            for (int i = first; i + 1 < first + row; ++i, at += 6) {
                at[0] = i;
                at[1] = i + 1;
                at[2] = i + 1 + row;
                at[3] = i;
                at[4] = i + 1 + row;
                at[5] = i + row;
            }
        } else {
            for (int i = 2; i < vertexCount; ++i, at += 3) {
                at[0] = first;
                at[1] = first + i - 1;
                at[2] = first + i;
            }
        }
        calls_[number].nextIndex = static_cast<int>(at - indices);
    }
}

}  // namespace engine
