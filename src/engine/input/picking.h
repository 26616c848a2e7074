// Finding the object of the world under a point.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

// Makes its object pickable while it is live: <Collider box="0.79 0.79" offset="0 0"/>. Without a box, by its
// rectangle.
class Collider : public Component {
public:
    static constexpr bool copyOnClone = true;

    Vec2 box{0};
    Vec2 offset{0};

    Rect worldBox() const;

protected:
    void configure(const Markup& markup) override;
    void onEnable() override;
    void onDisable() override;
};

inline constexpr std::uint32_t anyLayer = ~0u;

// Nearest first. Among equally near boxes, the one whose centre is closer to the point comes first.
std::vector<Ref<Object>> pickAll(Vec2 worldPoint, std::uint32_t layerMask = anyLayer);
Ref<Object> pick(Vec2 worldPoint, std::uint32_t layerMask = anyLayer);

}  // namespace engine
