// The base of everything that is drawn. Disabling a graphic hides it.
#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace engine {

class Painter;

class Graphic : public Tintable {
public:
    struct Gradient {
        Rgba top, bottom;
    };

    int order = 0;  // added to the inherited sorting order
    bool additive = false;
    std::optional<Gradient> gradient;  // multiplies the tint

    virtual void paint(Painter& painter) const = 0;
    const Graphic* asGraphic() const final { return this; }
    // What it covers, in its object's own space.
    virtual Rect bounds() const { return object().rect(); }
    // What it hides for certain of whatever lies behind it, in its object's own space, before its object's opacity
    // and whether it adds: empty where that is nothing.
    virtual Rect opaqueArea() const { return {}; }
    // Whether what opaque graphics hide of it is worth cutting away: a fact of its class, which drawing asks once as
    // its object comes to be drawn.
    virtual bool cutWhereHidden() const { return true; }
    // Where, drawn through these transforms and at this opacity, no two neighbouring pixels of it differ by more
    // than `softStep`, the shapes that it draws, the screen pixels that they cover together and the box around them
    // all; none otherwise. Such a graphic looks the same drawn at half the resolution and laid over the screen.
    struct SoftShapes {
        int count = 0;
        float pixels = 0;
        Rect bounds;
    };
    virtual SoftShapes softShapes(const Transform& /*localToScreen*/, const Transform& /*worldToScreen*/,
                                  float /*opacity*/) const {
        return {};
    }
    // Of 255 in a premultiplied channel.
    static constexpr float softStep = 12;
    // The box around the part that is neither clipped nor off the screen.
    Rect screenBounds() const;
    // Live, not transparent, and at least partly on the screen.
    bool visible() const;

protected:
    void configure(const Markup& markup) override;
    // From 0 at the bottom to 1 at the top.
    Rgba colourAt(float height) const;
};

}  // namespace engine
