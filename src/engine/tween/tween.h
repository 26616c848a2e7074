// Tweens. Each function makes one; its options follow in the same statement, at whose end it starts:
//
//     moveTo(piece, cell.position, 0.2f).ease(Ease::Linear).delay(0.1f).then(this, [this] { landed(); });
//     co_await scaleTo(box, 0, 0.2f).realTime();
//
// A tween reads its starting value when its delay is over. It waits while its object is inactive and ends with it.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace engine {

struct TweenState;

class Tween : public Awaitable {
public:
    static constexpr int endless = -1;

    explicit Tween(std::shared_ptr<TweenState> state);
    Tween(const Tween&) = delete;
    ~Tween();

    Tween& ease(Ease ease);  // OutExpo unless set
    Tween& delay(float seconds);
    // In place of the time: units (degrees, for a rotation) a second.
    Tween& speed(float unitsPerSecond);
    Tween& realTime(bool real = true);
    // Positions and paths are points of the world.
    Tween& world();
    // Runs from the given value to the present one.
    Tween& reversed();
    // Plays that many times in all; a ping-pong plays every second time backwards.
    Tween& loop(int times = endless);
    Tween& pingPong(int times = endless);
    Tween& named(std::string_view name);

    // Callbacks are dropped if their owner is gone by then, and when the tween is stopped.
    Tween& onBegin(const Tracked* owner, Callback call);
    Tween& then(const Tracked* owner, Callback call);
    Tween& thenDestroy();
    Tween& thenDespawn();
    Tween& thenHide();

    // A routine that awaits a tween goes on once it has ended, in whatever way.
    void await_suspend(Coroutine waiter);

private:
    void commit();
    std::shared_ptr<TweenState> state_;
};

// A Vec2 leaves the depth alone.
Tween moveTo(Target target, Vec3 position, float time = 1);
Tween moveTo(Target target, Vec2 position, float time = 1);
Tween moveBy(Target target, Vec2 offset, float time = 1);
Tween moveXTo(Target target, float x, float time = 1);
Tween moveYTo(Target target, float y, float time = 1);
// Along a smooth curve from where it stands through these points, at an even pace before easing.
Tween moveAlong(Target target, std::vector<Vec3> points, float time = 1);
Tween scaleTo(Target target, Vec2 scale, float time = 1);
Tween scaleTo(Target target, float scale, float time = 1);
Tween resizeTo(Target target, Vec2 size, float time = 1);
Tween rotateTo(Target target, float degrees, float time = 1);
Tween rotateBy(Target target, float degrees, float time = 1);
// The opacity of the object with all below it.
Tween fadeTo(Target target, float opacity, float time = 1);
Tween tintTo(Tintable& graphic, Rgba tint, float time = 1);
Tween alphaTo(Tintable& graphic, float alpha, float time = 1);
// Lives on `host`, so `apply` may use the host's components freely and anything else only through a Ref.
Tween tweenValue(Target host, float from, float to, float time, std::function<void(float)> apply);

// Swings out by the amount and dies down around the resting value, which others may change meanwhile.
Tween punchScale(Target target, Vec2 amount, float time = 1);
Tween punchPosition(Target target, Vec2 amount, float time = 1);
Tween punchRotation(Target target, float degrees, float time = 1);
Tween shakePosition(Target target, Vec2 amount, float time = 1);
// How far a punch of this amount takes a value from its rest, to either side, at any point of its swings.
Span punchSpan(float amount);

// Without a name: any tween of the object, all its tweens.
bool hasTween(Target target, std::string_view name = {});
void stopTweens(Target target, std::string_view name = {});
// Of the object and all below it.
void stopTweensBelow(Target target);

}  // namespace engine
