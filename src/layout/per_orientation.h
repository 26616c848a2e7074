// Switches an object between the placement that its template gives it and another for landscape.
#pragma once

#include "core/window_transition.h"
#include "layout/layout.h"

namespace puffmere {

// Whether the landscape placement holds: always, or, with `landscapeWhile="panel/part"`, only while the object at that
// path from the nearest parent that has one is shown. A panel that comes and goes lays such objects out again.
bool landscapeHolds(const Object& object, std::string_view whileShown);

// <OrientaionScaleChanges LandscapeScale="0.8" PositionToUpdate="1.5 0"/>; either may be left out.
class OrientaionScaleChanges : public Layout, public BoxLayout {
public:
    std::string landscapeWhile;
    Vec2 OrigionalScale{1};
    Vec2 OrigionalPosition{0};
    Vec2 LandscapeScale{1};
    Vec2 PositionToUpdate{0};
    bool UpdateScale = true;
    bool UpdatePosition = false;

    void layOut() override;
    // After an opening animation, which must not leave its own scale behind.
    void OnHelpAnimationCompletes() override;

protected:
    void configure(const Markup& markup) override;
    void rememberDesign() override;
};

// <OrientaionPositionChanges landscapePosition="1.5 0" startupDelay="0" landscapeWhile="panel/part"/>
class OrientaionPositionChanges : public OrientaionScaleChanges {
protected:
    void configure(const Markup& markup) override;
};

// Shrinks a panel that would not fit its canvas: <FitOnScreen margin="20 60" landscapeMargin="20 300"/>, the margin
// being what sticks out of its rectangle on both sides together; in landscape the second, where it is given. A panel
// that its template lets grow or shrink with its parts fits again.
class FitOnScreen : public Layout {
public:
    std::string landscapeWhile;

    void layOut() override;

protected:
    void configure(const Markup& markup) override {
        markup.read("margin", margin_);
        if (!markup.read("landscapeMargin", landscapeMargin_)) landscapeMargin_ = margin_;
        markup.read("landscapeWhile", landscapeWhile);
    }
    void rememberDesign() override { designScale_ = object().scale; }
    void onStart() override { layOut(); }
    void lateUpdate() override {
        if (object().size != fitted_) layOut();
    }

private:
    Vec2 fitted_{0};
    Vec2 margin_{0};
    Vec2 landscapeMargin_{0};
    Vec2 designScale_{1};
};

}  // namespace puffmere
