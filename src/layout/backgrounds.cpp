// The components that make a sprite of the world cover the screen. Templates name them; no code needs to.
#include "core/constants.h"
#include "engine/render/sprite.h"
#include "layout/layout.h"
#include "layout/screen_aspect.h"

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

// How much a sprite must grow to cover the design's size, times the aspect multipliers. Only with `fitToScreen` may it
// shrink, and then only in portrait.
Vec2 growthToCoverDesign(const Object& object, bool fitToScreen, float baseWidth, float baseHeight) {
    constexpr float portraitPixelsPerUnit = 96;
    constexpr float landscapePixelsPerUnit = 64;
    const Vec2 design = isLandscape() ? Vec2(baseHeight, baseWidth) / landscapePixelsPerUnit
                                      : Vec2(baseWidth, baseHeight) / portraitPixelsPerUnit;
    const Vec2 multiplier{aspect().AspectMultiplier_X, aspect().AspectMultiplier_Y};
    const Vec2 factor = multiplier * design / object.worldTransform().bounds(object.get<Sprite>().bounds()).size();
    return fitToScreen && !isLandscape() ? factor : glm::max(factor, Vec2(1));
}

void readDesignSize(const Markup& markup, bool& fitToScreen, float& baseWidth, float& baseHeight) {
    markup.read("FitToScreen", fitToScreen);
    markup.read("BaseWidth", baseWidth);
    markup.read("BaseHeight", baseHeight);
}

// Enlarges its sprite from the template's scale after every change of the screen.
class UIBackgroundUpdator : public UIScaler {
    void configure(const Markup& markup) override { readDesignSize(markup, FitToScreen, BaseWidth, BaseHeight); }
    void layOut() override {
        UIScaler::layOut();
        object().scale *= growthToCoverDesign(object(), FitToScreen, BaseWidth, BaseHeight);
    }

    bool FitToScreen = false;
    float BaseWidth = 640;
    float BaseHeight = 960;
};
REGISTER_COMPONENT(UIBackgroundUpdator);

// The same, once, when the object is made, on whatever scale it has then.
class UIBackgroundUpdator_FB : public Component {
    void configure(const Markup& markup) override { readDesignSize(markup, FitToScreen, BaseWidth, BaseHeight); }
    void onCreate() override { object().scale *= growthToCoverDesign(object(), FitToScreen, BaseWidth, BaseHeight); }

    bool FitToScreen = false;
    float BaseWidth = 640;
    float BaseHeight = 960;
};
REGISTER_COMPONENT(UIBackgroundUpdator_FB);

// Tints a level's backdrop, the same in every episode.
class BackgroundColorUpdator : public Component {
    void onCreate() override { get<Tintable>().tint = Rgba::hex(0xffe6e1, 0.6f); }
};
REGISTER_COMPONENT(BackgroundColorUpdator);

}  // namespace
}  // namespace puffmere
