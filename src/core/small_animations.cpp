#include "core/small_animations.h"

#include <glm/trigonometric.hpp>

#include "engine/render/animator.h"
#include "engine/render/graphic.h"

namespace puffmere {

Routine StripePulse::pulse() {
    const Vec2 narrow = Vec2(1) - axis_ * 0.1f, wide = Vec2(1) + axis_ * 0.1f;
    scaleTo(this, narrow, 0.1f).ease(Ease::Linear);
    co_await seconds(0.11f);
    for (bool widening = true;; widening = !widening) {
        scaleTo(this, widening ? wide : narrow, 0.5f).ease(Ease::Linear);
        co_await seconds(0.5f);
    }
}

void StripePulse::onDisable() {
    stopTweens(this);
    remove();
}

Routine CounterAnim::warn() {
    const Ref<Animator> animator = object().tryGet<Animator>();
    if (!animator) co_return;
    co_await seconds(static_cast<float>(decorRng().range(4, 8)));
    while (animator) {
        animator->trigger("readyToBlast");
        co_await seconds(static_cast<float>(decorRng().range(7, 11)));
    }
}

namespace {

// A bulb: on for 0.2 s of every 1.4 s.
class LightAnim : public Component {
    void configure(const Markup& markup) override { markup.read("delay", delay); }
    void onEnable() override { start(Lights()); }
    Routine Lights() {
        co_await seconds(delay);
        for (;;) {
            co_await seconds(0.2f);
            get<Graphic>().setEnabled(true);
            co_await seconds(0.2f);
            get<Graphic>().setEnabled(false);
            co_await seconds(1);
        }
    }

    float delay = 0;
};
REGISTER_COMPONENT(LightAnim);

// Takes a picture's alpha from one end to the other and back, by a step each frame.
class Blink : public Component {
protected:
    void fade(Rgba& tint, float step) {
        if (Time::delta() <= 0) return;
        tint.a = std::clamp(tint.a + (fadeOut ? -step : step), 0.f, 1.f);
        if (tint.a == 0 || tint.a == 1) fadeOut = tint.a == 1;
    }

    bool fadeOut = true;
};

class fadeAnimation : public Blink {
    void configure(const Markup& markup) override { markup.read("fadeOut", fadeOut); }
    void update() override { fade(get<Tintable>().tint, 0.05f); }
};
REGISTER_COMPONENT(fadeAnimation);

// The slower one, which is white and starts from nothing.
class Alfa : public Blink {
    void onStart() override {
        get<Tintable>().tint = Rgba().withAlpha(0);
        fadeOut = false;
    }
    void update() override { fade(get<Tintable>().tint, 0.03f); }
};
REGISTER_COMPONENT(Alfa);

// Turns by `angle` degrees a frame.
class Rotation : public Component {
protected:
    void configure(const Markup& markup) override { markup.read("angle", angle); }
    void update() override { object().rotation = std::fmod(object().rotation + angle, 360.f); }

    float angle = 1;
};
REGISTER_COMPONENT(Rotation);

// Slows, turns the other way and gathers speed up to six degrees a frame.
class Rotation_Chakra : public Rotation {
    void update() override {
        if (angle > -6) angle -= 0.04f;
        Rotation::update();
    }
};
REGISTER_COMPONENT(Rotation_Chakra);

// Turns, and with `DoAnimatePosition` bobs between its place and the height `maxUpValue`. A turn about the x or the
// y axis shows as it does on a flat picture: by foreshortening.
class RotationSample : public Rotation {
    void configure(const Markup& markup) override {
        angle = markup.get("RotationValue_z", 0.f);
        tiltStep_ = {markup.get("RotationValue_x", 0.f), markup.get("RotationValue_y", 0.f)};
        markup.read("DoAnimatePosition", DoAnimatePosition);
        markup.read("maxUpValue", maxUpValue);
        markup.read("animationTime", animationTime);
    }
    void onStart() override {
        if (DoAnimatePosition) moveYTo(this, maxUpValue, animationTime).ease(Ease::Linear).pingPong();
        flatScale_ = object().scale;
    }
    void update() override {
        Rotation::update();
        if (tiltStep_ == Vec2(0)) return;
        tilt_ = glm::mod(tilt_ + tiltStep_, 360.f);
        object().scale = flatScale_ * glm::cos(glm::radians(Vec2(tilt_.y, tilt_.x)));
    }

    Vec2 tiltStep_{0};
    Vec2 tilt_{0};
    Vec2 flatScale_{1};
    bool DoAnimatePosition = false;
    float maxUpValue = 0;
    float animationTime = 1;
};
REGISTER_COMPONENT(RotationSample);

// Swings between its angle and `endAngle`.
class ChangeRotation : public Component {
    void configure(const Markup& markup) override {
        markup.read("endAngle", endAngle);
        markup.read("time", time_);
    }
    void onStart() override { rotateTo(this, endAngle, time_).ease(Ease::Linear).pingPong(); }

    float endAngle = 0;
    float time_ = 1;
};
REGISTER_COMPONENT(ChangeRotation);

class rotate_object : public Component {
    void onStart() override { rotateTo(this, -720, 10).ease(Ease::Linear).loop(); }
};
REGISTER_COMPONENT(rotate_object);

class titleTextColor : public Component {
    void onStart() override { get<Tintable>().tint = {0.09f, 0.29f, 0.33f, 1}; }
};
REGISTER_COMPONENT(titleTextColor);

}  // namespace
}  // namespace puffmere
