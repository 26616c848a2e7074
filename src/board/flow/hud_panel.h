// A part of the level's display, with its place in each layout and its way off the screen.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// In landscape a boss takes the character's place, and nothing else has to move.
enum class HudLayout { Portrait, PortraitWithBoss, Landscape };

enum class Slide { In, Out };

// <HudPanel out="true"> holds <portrait>, <landscape> and, where it differs, <boss>. Each takes `anchor`, `pos`,
// `size`, `scale` and `away`, the offset at which the panel is out of sight.
class HudPanel : public Component {
public:
    static constexpr float slideTime = 0.5f;

    void layOut(HudLayout layout, float lift = 0);
    // A panel that is out stays out, whatever layout comes next.
    void slide(Slide way, Ease ease = Ease::OutQuad);

    // It stands at the bottom, and makes room for a banner advert.
    bool clearsBanner() const { return lifts_; }

protected:
    void configure(const Markup& markup) override;

private:
    struct Place {
        Vec2 anchor{0.5f};
        Vec2 position{0};
        std::optional<Vec2> size;
        std::optional<Vec2> scale;
        Vec2 away{0};
    };

    void setOut(float share);

    std::array<Place, 3> places_;
    Vec2 home_{0};
    Vec2 away_{0};
    float out_ = 0;
    bool lifts_ = false;
};

}  // namespace puffmere
