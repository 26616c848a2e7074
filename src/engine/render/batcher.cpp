#include "engine/render/batcher.h"

#include <algorithm>

namespace engine {

void Batcher::add(const Material& material, int firstVertex, int vertexCount, const Rect& bounds) {
    const auto tileAt = [this](Vec2 point) {
        return glm::ivec2(glm::clamp(point / tileSize_, 0.f, float(tilesAcross - 1)));
    };
    const glm::ivec2 low = tileAt(bounds.min), high = tileAt(bounds.max);
    const auto tilesOf = [&](int row) { return std::span(lastCall_[row]).subspan(low.x, high.x - low.x + 1); };

    int chosen = 0;
    for (int row = low.y; row <= high.y; ++row) chosen = std::max(chosen, std::ranges::max(tilesOf(row)));
    while (chosen < std::ssize(calls_) && calls_[chosen].material != material) ++chosen;
    if (chosen == std::ssize(calls_)) calls_.push_back({material});
    for (int row = low.y; row <= high.y; ++row) std::ranges::fill(tilesOf(row), chosen);

    std::vector<int>& indices = calls_[chosen].indices;
    for (int i = 2; i < vertexCount; ++i) {
        indices.push_back(firstVertex);
        indices.push_back(firstVertex + i - 1);
        indices.push_back(firstVertex + i);
    }
}

void Batcher::writeTo(DrawList& list) const {
    list.indices.clear();
    list.batches.clear();
    for (const auto& [material, indices] : calls_) {
        list.batches.push_back({material, static_cast<int>(list.indices.size()), static_cast<int>(indices.size())});
        list.indices.insert(list.indices.end(), indices.begin(), indices.end());
    }
}

}  // namespace engine
