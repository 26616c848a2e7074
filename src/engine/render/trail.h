// A ribbon behind a moving object, narrowing and fading as it ages.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/graphic.h"

namespace engine {

struct SpriteFrame;

class Trail : public Graphic {
public:
    static constexpr bool copyOnClone = true;

    const SpriteFrame* sprite = nullptr;  // stretched along it, its right end at the object
    float width = 0.2f;
    float endWidth = 0;
    float time = 0.3f;
    std::optional<Rgba> endColour;  // the tint, transparent, unless given

    // Call it after a jump that should leave no trace.
    void clear() { points_.clear(); }
    void paint(Painter& painter) const override;

protected:
    void configure(const Markup& markup) override;
    void onDisable() override { clear(); }
    void lateUpdate() override;

private:
    struct Point {
        Vec2 position;
        double passedAt;
    };

    std::vector<Point> points_;  // oldest first
};

}  // namespace engine
