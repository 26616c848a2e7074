/*
 * Reads the settings that graphics share, and works out their colour and what of them shows on the
 * screen.
 */
#include "engine/render/graphic.h"

#include "engine/render/camera.h"
#include "engine/render/stage.h"

namespace engine {

void Graphic::configure(const Markup& markup) {
    markup.read("tint", tint);
    // Read after the tint, so that it wins over the tint's own alpha.
    markup.read("alpha", tint.a);
    markup.read("order", order);
    markup.read("additive", additive);
    if (std::vector<std::string> ends; markup.read("gradient", ends)) {
        gradient = Gradient{};
        if (ends.size() != 2 || !parseValue(ends[0], gradient->top) || !parseValue(ends[1], gradient->bottom)) {
            markup.complain("a gradient is two colours, top and bottom");
        }
    }
}

Rgba Graphic::colourAt(float height) const {
    return gradient ? tint * mix(gradient->bottom, gradient->top, std::clamp(height, 0.f, 1.f)) : tint;
}

// Boxed on the screen before it is clipped, so a turned graphic counts by its upright box.
Rect Graphic::screenBounds() const {
    return (viewOf(this).toScreen() * object().worldTransform()).bounds(bounds()).intersection(screenClip(this));
}

bool Graphic::visible() const { return live() && tint.a * object().effectiveOpacity() > 0 && !screenBounds().empty(); }

}  // namespace engine
