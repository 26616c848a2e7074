// Pins objects to the edges of the screen, in the world and on a canvas.
#pragma once

#include "layout/layout.h"

namespace puffmere {

enum class UIAnchor {
    TOP_LEFT = 0,
    TOP_CENTER = 1,
    TOP_RIGHT = 2,
    MIDDLE_LEFT = 3,
    MIDDLE_RIGHT = 4,
    MIDDLE_CENTER = 5,
    BOTTOM_LEFT = 6,
    BOTTOM_CENTER = 7,
    BOTTOM_RIGHT = 8,
};

// The offsets are world units inwards; from the middle they count down and to the right.
struct ScreenAnchor {
    UIAnchor uiAnchor = UIAnchor::TOP_LEFT;
    float heightOffset = 0;
    float widthOffset = 0;

    Vec2 pointIn(Vec2 screenSize) const;
};

// For the world: <UIAnchorSetter at="TOP_LEFT 0.6 0.8" landscape="MIDDLE_LEFT 0 1.5"/>, each the anchor, its height
// offset and its width offset. Also `doUseWorldPosition` and `delay`.
class UIAnchorSetter : public Layout, public ScreenAnchor {
public:
    // Used in landscape, if there is one.
    std::optional<ScreenAnchor> landscape;
    bool doUseWorldPosition = false;

    void UpdateUIAnchor();
    // Takes this anchor for both orientations and moves there.
    void UpdateUIAnchor(UIAnchor anchor, float height, float width);
    void layOut() override { UpdateUIAnchor(); }

protected:
    void configure(const Markup& markup) override;
};

// For a canvas: <CustomAnchorSetter Anchor_L="0 0.5" Position_L="90 0"/>. Portrait is as the template places the
// object; in landscape it takes whichever of Anchor_L (a point, or two corners), Pivot_L, Position_L, size_L,
// offsets_L (min and max) and scale_L are given.
class CustomAnchorSetter : public Layout {
public:
    void layOut() override;
    // A power bar named "Power-Container" takes its own place in each orientation once the screen has settled.
    void CheckForPowerPanel();

protected:
    void configure(const Markup& markup) override;
    void rememberDesign() override { portrait_ = object(); }
    void onEnable() override;

private:
    Placement portrait_;
    std::vector<float> anchor_;
    std::optional<Vec2> pivot_, position_, size_, scale_;
    std::optional<Vec4> offsets_;
};

}  // namespace puffmere
