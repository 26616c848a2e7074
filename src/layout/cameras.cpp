// The components that size cameras and canvases for the screen. Templates name them; no code needs to.
#include "core/constants.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "layout/orientation_detector.h"
#include "layout/screen_aspect.h"

namespace puffmere {
namespace {

constexpr float designHalfHeight = 5;

// How much more of the world a screen longer than the design shows.
float stretchedHalfHeight() {
    return designHalfHeight + 3.5f * (aspect().CurrentAspectRatio - UIAspectManager::BaseAspectRatio);
}

class CameraSizer : public Component {
protected:
    virtual void resize(Camera& camera) = 0;

    void onCreate() override {
        baseOrthosize = get<Camera>().halfHeight();
        if (object().name == "Camera-Gameplay") aspect().hasSetOrthosizeFor9x9 = false;
        listenWhileLive(aspect().OnResolutionChange, [this] { resize(get<Camera>()); });
    }
    void onEnable() override { resize(get<Camera>()); }

    float baseOrthosize = designHalfHeight;
};

// Shows the design's width in portrait, and comes closer in landscape.
class UICamera : public CameraSizer {
    void resize(Camera& camera) override {
        if (isLandscape())
            camera.setHalfHeight(CalculateLandscapeOrthoSize());
        else if (aspect().isLowerAspectDetected)
            camera.setHalfHeight(designHalfHeight);
        else
            camera.setHalfHeight(baseOrthosize * aspect().AspectMultiplier_Y);
    }

    static float CalculateLandscapeOrthoSize() {
        const float ratio = aspect().CurrentAspectRatio;
        // A window that is nearly square keeps the width of 4:3, or the level's panels would cover its board.
        if (ratio < 1.5f) return 4.25f * std::max(1.f, 4.f / 3 / ratio);
        return ratio <= 1.6f ? 4 : 3.5f;
    }
};
REGISTER_COMPONENT(UICamera);

// Keeps its portrait size in landscape.
class UIGameCamera : public CameraSizer {
    void resize(Camera& camera) override {
        if (!aspect().hasSetOrthosizeFor9x9 && !aspect().isLowerAspectDetected)
            camera.setHalfHeight(baseOrthosize * aspect().AspectMultiplier_Y);
    }
};
REGISTER_COMPONENT(UIGameCamera);

// Grows with the long side of the screen, whichever way that lies.
class CameraAspectSetter : public CameraSizer {
    void resize(Camera& camera) override {
        camera.setHalfHeight(aspect().isLowerAspectDetected ? baseOrthosize : stretchedHalfHeight());
    }
};
REGISTER_COMPONENT(CameraAspectSetter);

// Stretches an object, once, to go with a CameraAspectSetter.
class AspectSetter : public Component {
    void configure(const Markup& markup) override { markup.read("delay", delay_); }
    void onStart() override {
        if (delay_ > 0)
            after(delay_, [this] { stretch(); });
        else
            stretch();
    }
    void stretch() {
        const float ratio = aspect().CurrentAspectRatio, base = UIAspectManager::BaseAspectRatio;
        const Vec2 factor = ratio < base ? Vec2(base / ratio, 1)
                                         : Vec2(1 + 0.0276f * (ratio - base), stretchedHalfHeight() / designHalfHeight);
        object().scale *= factor;
        object().setXY(Vec2(object().position) * factor);
    }

    float delay_ = 0;
};
REGISTER_COMPONENT(AspectSetter);

// A canvas matches the screen's height, but a tall screen's width, and in landscape a blend of the two.
class CanvasScaleSetter : public Component {
    void onCreate() override {
        listenWhileLive(aspect().OnResolutionChange, [this] { CalculateResolution(); });
    }
    void onEnable() override { CalculateResolution(); }
    void CalculateResolution() {
        const float portraitMatch = aspect().DeviceTall ? 0 : 1;
        get<Canvas>().setMatch(isLandscape() ? 0.8f : portraitMatch);
    }
};
REGISTER_COMPONENT(CanvasScaleSetter);

}  // namespace
}  // namespace puffmere
