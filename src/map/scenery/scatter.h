// Strews trees, rocks or flowers over a landscape, differently in every episode and the same at every visit.
#pragma once

#include "engine/render/graphic.h"
#include "prelude/prelude.h"

namespace engine {
struct SpriteFrame;
}

namespace puffmere {

// <Scatter sprites="oak oak pine" undergrowth="bush" tries="100" spacing="0.8"/>: a sprite named twice comes twice as
// often, and the undergrowth fills the gaps. Props are no objects, so a forest costs nothing while it is not drawn.
class Scatter : public Graphic {
public:
    // Keeps clear of the road, and of the ovals within these rectangles.
    void sow(Random& random, std::span<const Vec2> road, std::span<const Rect> taken);

    void paint(Painter& painter) const override;

protected:
    void configure(const Markup& markup) override;

private:
    struct Prop {
        const SpriteFrame* frame;
        Rect area;
        bool flipped;
    };

    bool fits(const Rect& area, std::span<const Vec2> road, std::span<const Rect> taken) const;

    // Sown in this order.
    std::array<std::vector<const SpriteFrame*>, 2> storeys_;
    int tries_ = 0;
    // Between two props, as a share of the distance at which they would touch.
    float spacing_ = 1;
    std::vector<Prop> props_;  // back to front
};

}  // namespace puffmere
