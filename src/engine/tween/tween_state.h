// Inside the engine: one running tween, and the pass that advances them all.
#pragma once

#include <optional>
#include <string>

#include "engine/tween/path.h"
#include "engine/tween/tween.h"

namespace engine {

struct TweenState {
    enum class Property { Position, PlanePosition, X, Y, Scale, Size, Rotation, Opacity, Tint, Alpha, Value };
    enum class Motion { To, By, Along, Punch, Shake };
    struct OwnedCall {
        Life owner;
        Callback call;
    };

    Ref<Object> object;
    // The same, as an address to compare with, also once it is gone: finding a tween by its object asks this first.
    const Object* on = nullptr;
    Property property = Property::Value;
    Motion motion = Motion::To;
    Vec4 to{0};  // the goal, the offset or the amount
    float time = 0;

    Vec4 from{0};
    float delay = 0;
    float speed = 0;
    float elapsed = 0;
    int plays = 1;
    Ease ease = Ease::OutExpo;
    Clock clock = Clock::Game;
    bool pingPong = false;
    bool world = false;
    bool reversed = false;

    bool committed = false;
    bool begun = false;
    bool landed = false;
    bool ended = false;
    bool muted = false;  // a swing that a newer one has taken over from
    Vec4 lastWritten{0};

    Ref<Tintable> graphic;
    std::function<void(float)> apply;
    std::vector<Vec3> points;
    std::optional<Path> path;
    std::string name;
    OwnedCall onBegin;
    std::vector<OwnedCall> onEnd;

    bool over() const { return ended || !object; }
    bool swings() const { return motion == Motion::Punch || motion == Motion::Shake; }

    Vec4 read() const;
    void write(Vec4 value);
    void launch();
    // On an active object, or once landed.
    void advance();
    void stop();

private:
    void begin();
    void show(float progress);
    void swing(float progress);
    void settle();
};

std::vector<std::shared_ptr<TweenState>>& runningTweens();
void advanceTweens();

}  // namespace engine
