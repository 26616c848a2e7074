/*
 * Gives objects one placement for portrait and another for landscape, by scale, position, size or
 * visibility, and restarts a rocking motion after a turn. The components derive from Layout, which
 * calls layOut() on enabling and after a change of the screen. OrientaionScaleChanges,
 * FitOnScreen, UIPopUp_OffsetSetter and UIAspectUpdator keep the design's values in
 * rememberDesign() and compute from those, so repeated layouts do not add up. landscapeHolds() can
 * tie the landscape placement to a panel being shown.
 */
#include "layout/per_orientation.h"

#include "engine/render/animator.h"
#include "engine/render/canvas.h"
#include "engine/render/screen.h"
#include "layout/screen_aspect.h"

namespace puffmere {

REGISTER_COMPONENT(OrientaionScaleChanges);
REGISTER_COMPONENT(OrientaionPositionChanges);
REGISTER_COMPONENT(FitOnScreen);

bool landscapeHolds(const Object& object, std::string_view whileShown) {
    if (!isLandscape()) return false;
    if (whileShown.empty()) return true;
    // The nearest ancestor under which the path is found decides, even if the object there is
    // hidden; farther ones are not asked. A path found nowhere means the portrait placement.
    for (Ref<Object> at = object.parent(); at; at = at->parent())
        if (const Ref<Object> found = at->find(whileShown)) return found->active();
    return false;
}

void OrientaionScaleChanges::configure(const Markup& markup) {
    // read() tells whether the attribute was given, so a scale or position left out of the
    // template is never touched by layOut().
    UpdateScale = markup.read("LandscapeScale", LandscapeScale);
    UpdatePosition = markup.read("PositionToUpdate", PositionToUpdate);
    markup.read("landscapeWhile", landscapeWhile);
}

void OrientaionScaleChanges::rememberDesign() {
    OrigionalScale = object().scale;
    OrigionalPosition = object().position;
}

void OrientaionScaleChanges::layOut() {
    const bool landscape = landscapeHolds(object(), landscapeWhile);
    if (UpdateScale) object().scale = landscape ? LandscapeScale : OrigionalScale;
    if (UpdatePosition) object().setXY(landscape ? PositionToUpdate : OrigionalPosition);
}

void OrientaionScaleChanges::OnHelpAnimationCompletes() {
    // A running animator could write its own scale over the one set below.
    if (auto* animator = object().tryGet<Animator>()) animator->setEnabled(false);
    start([](Ref<OrientaionScaleChanges> self) -> Routine {
        co_await seconds(0.1f);
        const Vec2 animated = self->object().scale;
        self->layOut();
        // layOut() has already set the final scale, so the reversed tween runs from the animated
        // scale back to it: with a LandscapeScale of 0.8 and an animation that ended at 1, it
        // eases from 1 to 0.8.
        if (isLandscape() && self->UpdateScale) scaleTo(self, animated, 0.2f).reversed();
    }(this));
}

void OrientaionPositionChanges::configure(const Markup& markup) {
    // Only the position switches here, so the inherited layOut() must leave the scale alone.
    UpdateScale = false;
    UpdatePosition = markup.read("landscapePosition", PositionToUpdate);
    markup.read("startupDelay", delay);
    markup.read("landscapeWhile", landscapeWhile);
}

void FitOnScreen::layOut() {
    const auto* canvas = object().inParents<Canvas>();
    if (!canvas) return;
    // Recorded only once a canvas is found; until then lateUpdate() sees a size that differs and
    // tries again.
    fitted_ = object().size;
    const Vec2 margin = landscapeHolds(object(), landscapeWhile) ? landscapeMargin_ : margin_;
    // The share of the canvas that the panel may take on each axis. A panel 700 wide with a margin
    // of 20 and a design scale of 1, on a canvas 640 wide, gets 640 / 720, about 0.89. The smaller
    // axis wins below, and the 1 keeps a panel with room to spare at its design scale.
    const Vec2 room = canvas->object().rect().size() / ((object().rect().size() + margin) * designScale_);
    object().scale = designScale_ * std::min({1.f, room.x, room.y});
}

namespace {

// With `doEnableStretch`, a scaled rectangle is widened until it covers the screen again.
class UIPopup : public Layout {
    void configure(const Markup& markup) override {
        markup.read("LandscapeScale", LandscapeScale);
        markup.read("PortraitScale", PortraitScale);
        markup.read("doEnableStretch", doEnableStretch);
    }
    void layOut() override {
        const Vec2 scale = object().scale = isLandscape() ? LandscapeScale : PortraitScale;
        if (!doEnableStretch) return;
        const Vec2 screen = Screen::size();
        // At scale 1 both offsets are zero, so the rectangle lies exactly on its anchors.
        const Vec2 reach = scale == Vec2(1) ? Vec2(0) : Vec2(scale.y * screen.y, scale.x * screen.x);
        setOffsets(object(), {-reach, reach});
    }

    Vec2 LandscapeScale{1};
    Vec2 PortraitScale{1};
    bool doEnableStretch = false;
};
REGISTER_COMPONENT(UIPopup);

// Grows a rectangle with the width of a landscape screen.
class UIPopUp_OffsetSetter : public Layout {
public:
    static constexpr float referenceWidth = 1136;

    // A length of the design, on a screen as wide as `width`.
    static float getCalculatedValue(float width, float value) { return width * value / referenceWidth; }

private:
    void configure(const Markup& markup) override { markup.read("delay", delay); }
    void rememberDesign() override { portrait_ = offsetsOf(object()); }
    void layOut() override {
        // At a ratio of 1.5 the width is 1704 and the growth 1.5, which goes into the scale as
        // well as the offsets. In portrait the growth is 1, which brings the remembered offsets
        // back.
        const float width = std::trunc(aspect().CurrentAspectRatio * referenceWidth);
        const float growth = isLandscape() ? width / referenceWidth : 1;
        object().scale = Vec2(growth);
        setOffsets(object(), {portrait_.min * growth, portrait_.max * growth});
    }

    Offsets portrait_;
};
REGISTER_COMPONENT(UIPopUp_OffsetSetter);

// Moves an object out with the edge of a screen that is longer than the design.
class UIAspectUpdator : public Layout {
    void configure(const Markup& markup) override { markup.read("createAnchorBasedOnSize", createAnchorBasedOnSize); }
    void rememberDesign() override { basePosition = object().position; }
    void layOut() override { SetAspectPosition(object(), createAnchorBasedOnSize, basePosition); }

    bool createAnchorBasedOnSize = false;
    Vec3 basePosition{0};
};
REGISTER_COMPONENT(UIAspectUpdator);

// Shows one of two lists of children: <SetOrientationObjects Portrait="portrait" Landscape="landscape"/>.
class SetOrientationObjects : public Layout {
protected:
    void configure(const Markup& markup) override {
        markup.read("Portrait", Portrait);
        markup.read("Landscape", Landscape);
    }
    void layOut() override {
        for (const std::string& path : Portrait) child(path).setActive(!isLandscape());
        for (const std::string& path : Landscape) child(path).setActive(isLandscape());
    }

private:
    std::vector<std::string> Portrait;
    std::vector<std::string> Landscape;
};
REGISTER_COMPONENT(SetOrientationObjects);

// The same for a loading hint's picture, whose text stands beside it in the tree.
class SetHintOrientation : public SetOrientationObjects {
    void layOut() override {
        SetOrientationObjects::layOut();
        if (const Ref<Object> hint = object().parent()->find("txt-hint")) hint->setXY({0, isLandscape() ? -200 : -400});
    }
};
REGISTER_COMPONENT(SetHintOrientation);

// Rocks its object gently, from the start again after a rotation.
class rateYFloat : public Layout {
    void layOut() override { restart(objYFloat(), "objYFloat"); }
    Routine objYFloat() {
        // Stops a swing left over from the routine's last run, so that two tweens do not turn the
        // object at once.
        stopTweens(this, "rock");
        co_await seconds(0.2f);
        // Has no end of its own: the angle goes to 2, then -2, then 2 again, until the routine is
        // restarted or stopped.
        for (float angle = 2;; angle = -angle) co_await rotateTo(this, angle, 2).ease(Ease::Linear).named("rock");
    }
};
REGISTER_COMPONENT(rateYFloat);

}  // namespace
}  // namespace puffmere
