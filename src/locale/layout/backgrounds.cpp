// The components that make a sprite of the world cover the screen. Templates name them; no code needs to.
#include "app/core/constants.h"
#include "engine/render/sprite.h"
#include "locale/layout/layout.h"
#include "locale/layout/screen_aspect.h"

namespace puffmere {
namespace {

enum class ImageScaling { FIT_TO_SCREEN = 0, FIT_TO_SCREEN_CROPPED = 1 };

// Scales its sprite to the main camera's view. A cropped one is never narrower than its own proportions allow.
class UIBackground : public Layout {
    void configure(const Markup& markup) override {
        markup.read("imageScaling", imageScaling,
                    {{"FIT_TO_SCREEN", ImageScaling::FIT_TO_SCREEN},
                     {"FIT_TO_SCREEN_CROPPED", ImageScaling::FIT_TO_SCREEN_CROPPED}});
        markup.read("UseWorldScale", UseWorldScale);
        markup.read("ScaleOnlyWidth", ScaleOnlyWidth);
        markup.read("scaleOnlyHeight", scaleOnlyHeight);
        markup.read("evenInLandscape", evenInLandscape_);
    }
    void onStart() override { layOut(); }

    void layOut() override {
        const auto* sprite = object().tryGet<Sprite>();
        if (!sprite) return;
        Vec2 fit = getscreenheightwidth() / sprite->bounds().size();
        if (imageScaling == ImageScaling::FIT_TO_SCREEN_CROPPED) fit.x = std::max(fit.x, fit.y);
        if (UseWorldScale) fit /= object().parent()->worldScale();
        if (evenInLandscape_ && isLandscape()) fit.y = fit.x;

        if (ScaleOnlyWidth || !scaleOnlyHeight) object().scale.x = fit.x;
        if (scaleOnlyHeight || !ScaleOnlyWidth) object().scale.y = fit.y;
    }

    ImageScaling imageScaling = ImageScaling::FIT_TO_SCREEN;
    bool UseWorldScale = false;
    bool ScaleOnlyWidth = false;
    bool scaleOnlyHeight = false;
    bool evenInLandscape_ = false;
};
REGISTER_COMPONENT(UIBackground);

// Restores the scale of the template after every change of the screen.
class UIScaler : public Layout {
protected:
    void rememberDesign() override { baseScale = object().scale; }
    void layOut() override { object().scale = baseScale; }

    Vec2 baseScale{1};
};
REGISTER_COMPONENT(UIScaler);

// Enlarges its sprite to the design's size, times the aspect multipliers; `FitToScreen` lets it shrink in portrait.
class UIBackgroundUpdator : public UIScaler {
    static constexpr float portraitPixelsPerUnit = 96;
    static constexpr float landscapePixelsPerUnit = 64;

    void configure(const Markup& markup) override {
        markup.read("FitToScreen", FitToScreen);
        markup.read("BaseWidth", BaseWidth);
        markup.read("BaseHeight", BaseHeight);
    }
    void layOut() override {
        UIScaler::layOut();
        const Vec2 design = isLandscape() ? Vec2(BaseHeight, BaseWidth) / landscapePixelsPerUnit
                                          : Vec2(BaseWidth, BaseHeight) / portraitPixelsPerUnit;
        const Vec2 multiplier{aspect().AspectMultiplier_X, aspect().AspectMultiplier_Y};
        const Vec2 factor = multiplier * design / object().worldTransform().bounds(get<Sprite>().bounds()).size();
        object().scale *= FitToScreen && !isLandscape() ? factor : glm::max(factor, Vec2(1));
    }

    bool FitToScreen = false;
    float BaseWidth = 640;
    float BaseHeight = 960;
};
REGISTER_COMPONENT(UIBackgroundUpdator);

// Tints a level's backdrop, the same in every episode.
class BackgroundColorUpdator : public Component {
    void onCreate() override { get<Tintable>().tint = Rgba::hex(0xffe6e1, 0.6f); }
};
REGISTER_COMPONENT(BackgroundColorUpdator);

}  // namespace
}  // namespace puffmere
