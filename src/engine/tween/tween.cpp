/*
 * Builds tweens on scene objects and finds or stops those that run. A maker such as moveTo fills a
 * TweenState and wraps it in a Tween, whose chained setters change that state until commit lists
 * and launches it. Commit comes with the Tween's destructor, or earlier when a coroutine awaits
 * it. From then on the state lives in runningTweens, which hasTween and the stop functions search;
 * a count on each object spares them the search where nothing is listed.
 */
#include "engine/tween/tween.h"

#include "engine/scene/lifecycle.h"
#include "engine/scene/templates.h"
#include "engine/tween/tween_state.h"

namespace engine {
namespace {

using Property = TweenState::Property;
using Motion = TweenState::Motion;

// What `to` means depends on `motion`: the goal for To, an offset for By, an amount for Punch and
// Shake. Along takes its way from `points` and leaves `to` at 0. Returns the bare state, for
// makers that must add to it before a Tween owns it.
std::shared_ptr<TweenState> make(Target target, Property property, Motion motion, Vec4 to, float time) {
    auto state = std::make_shared<TweenState>();
    state->object = *target;
    state->on = state->object.get();
    state->property = property;
    state->motion = motion;
    state->to = to;
    state->time = time;
    return state;
}

Tween make(Target target, Property property, Motion motion, Vec2 to, float time) {
    return Tween(make(target, property, motion, Vec4(to, 0, 0), time));
}

// A single number travels as the first component: 5 becomes (5, 0), then (5, 0, 0, 0).
Tween make(Target target, Property property, Motion motion, float to, float time) {
    return make(target, property, motion, Vec2(to, 0), time);
}

Tween makeTint(Tintable& graphic, Property property, Vec4 to, float time) {
    auto state = make(graphic, property, Motion::To, to, time);
    state->graphic = graphic;
    return Tween(std::move(state));
}

// Whether a tween may have been made on it or on an object below it.
bool anyListedBelow(const Object& object) {
    return object.tweensListed() > 0 ||
           std::ranges::any_of(object.childList(), [](const auto& child) { return anyListedBelow(*child); });
}

// An empty name matches whatever the tween is called. `on` is a bare address that stays set, so
// `object` is asked as well whether the target is still there.
bool isOn(const TweenState& tween, const Object& object, std::string_view name) {
    return tween.on == &object && tween.object && !tween.ended && (name.empty() || tween.name == name);
}

}  // namespace

Tween::Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

// A chain like moveTo(...).ease(...) written as a statement starts at its end, when the temporary
// Tween dies with all its settings made. A Tween kept in a variable starts only when that goes out
// of scope, unless it is awaited first.
Tween::~Tween() { commit(); }

void Tween::commit() {
    // Setting the flag first makes a second commit do nothing, as when the destructor follows an
    // await.
    if (std::exchange(state_->committed, true)) return;
    runningTweens().push_back(state_);
    // hasTween and the stop functions give up early on a count of 0, so a tween that is listed
    // must be counted too.
    if (Object* object = state_->object.get()) object->countListedTweens(1);
    guarded(state_->object.get(), [this] { state_->launch(); });
}

void Tween::await_suspend(Coroutine waiter) {
    // An awaited Tween has not been destroyed yet, so without this the coroutine would wait for a
    // tween that never started. The condition holds its own share of the state and does not depend
    // on this Tween.
    commit();
    until([state = state_] { return state->over(); }).await_suspend(waiter);
}

// Like the other setters, writes to the shared state and returns the same Tween, so that calls can
// be chained before the commit.
Tween& Tween::ease(Ease ease) {
    state_->ease = ease;
    return *this;
}

Tween& Tween::delay(float seconds) {
    state_->delay = std::max(seconds, 0.f);
    return *this;
}

Tween& Tween::speed(float unitsPerSecond) {
    state_->speed = unitsPerSecond;
    return *this;
}

Tween& Tween::realTime(bool real) {
    state_->clock = real ? Clock::Real : Clock::Game;
    return *this;
}

Tween& Tween::world() {
    state_->world = true;
    return *this;
}

Tween& Tween::reversed() {
    state_->reversed = true;
    return *this;
}

Tween& Tween::loop(int times) {
    state_->plays = times;
    return *this;
}

Tween& Tween::pingPong(int times) {
    state_->pingPong = true;
    return loop(times);
}

Tween& Tween::named(std::string_view name) {
    state_->name = name;
    return *this;
}

// There is one such call: a second onBegin replaces the first, whereas `then` adds to a list. The
// owner's life is read right away, so `owner` must not be null.
Tween& Tween::onBegin(const Tracked* owner, Callback call) {
    state_->onBegin = {owner->life(), std::move(call)};
    return *this;
}

Tween& Tween::then(const Tracked* owner, Callback call) {
    state_->onEnd.push_back({owner->life(), std::move(call)});
    return *this;
}

// The object is the owner of its own callback, so its life is stored beside the bare pointer that
// the lambda captures. It must still exist when this is called; the same goes for thenDespawn and
// thenHide.
Tween& Tween::thenDestroy() {
    Object* object = state_->object.get();
    return then(object, [object] { object->destroy(); });
}

Tween& Tween::thenDespawn() {
    Object* object = state_->object.get();
    return then(object, [object] { despawn(*object); });
}

Tween& Tween::thenHide() {
    Object* object = state_->object.get();
    return then(object, [object] { object->hide(); });
}

Tween moveTo(Target target, Vec3 position, float time) {
    return Tween(make(target, Property::Position, Motion::To, Vec4(position, 0), time));
}
// Two components go to PlanePosition, a property apart from the Position that the form with three
// uses.
Tween moveTo(Target target, Vec2 position, float time) {
    return make(target, Property::PlanePosition, Motion::To, position, time);
}
Tween moveBy(Target target, Vec2 offset, float time) {
    return make(target, Property::PlanePosition, Motion::By, offset, time);
}
Tween moveXTo(Target target, float x, float time) { return make(target, Property::X, Motion::To, x, time); }
Tween moveYTo(Target target, float y, float time) { return make(target, Property::Y, Motion::To, y, time); }

// The points are added while the state is still bare, so they are there before a commit can launch
// it.
Tween moveAlong(Target target, std::vector<Vec3> points, float time) {
    auto state = make(target, Property::Position, Motion::Along, Vec4(0), time);
    state->points = std::move(points);
    return Tween(std::move(state));
}

Tween scaleTo(Target target, Vec2 scale, float time) { return make(target, Property::Scale, Motion::To, scale, time); }
Tween scaleTo(Target target, float scale, float time) { return scaleTo(target, Vec2(scale), time); }
Tween resizeTo(Target target, Vec2 size, float time) { return make(target, Property::Size, Motion::To, size, time); }

Tween rotateTo(Target target, float degrees, float time) {
    return make(target, Property::Rotation, Motion::To, degrees, time);
}
Tween rotateBy(Target target, float degrees, float time) {
    return make(target, Property::Rotation, Motion::By, degrees, time);
}

Tween fadeTo(Target target, float opacity, float time) {
    return make(target, Property::Opacity, Motion::To, opacity, time);
}
Tween tintTo(Tintable& graphic, Rgba tint, float time) {
    return makeTint(graphic, Property::Tint, {tint.r, tint.g, tint.b, tint.a}, time);
}
// The alpha sits in the first component here, not in the fourth, where tintTo puts it.
Tween alphaTo(Tintable& graphic, float alpha, float time) {
    return makeTint(graphic, Property::Alpha, {alpha, 0, 0, 0}, time);
}

// The start comes from the caller and not from a property of the object. `host` is what the tween
// is listed on, so stopTweens on it ends this one as well.
Tween tweenValue(Target host, float from, float to, float time, std::function<void(float)> apply) {
    auto state = make(host, Property::Value, Motion::To, Vec4(to, 0, 0, 0), time);
    state->from.x = from;
    state->apply = std::move(apply);
    return Tween(std::move(state));
}

Tween punchScale(Target target, Vec2 amount, float time) {
    return make(target, Property::Scale, Motion::Punch, amount, time);
}
Tween punchPosition(Target target, Vec2 amount, float time) {
    return make(target, Property::PlanePosition, Motion::Punch, amount, time);
}
Tween punchRotation(Target target, float degrees, float time) {
    return make(target, Property::Rotation, Motion::Punch, degrees, time);
}
Tween shakePosition(Target target, Vec2 amount, float time) {
    return make(target, Property::PlanePosition, Motion::Shake, amount, time);
}

// A Tween that has not been committed is not listed yet and is not found.
bool hasTween(Target target, std::string_view name) {
    if (target->tweensListed() == 0) return false;
    return std::ranges::any_of(runningTweens(), [&](const auto& tween) { return isOn(*tween, *target, name); });
}

void stopTweens(Target target, std::string_view name) {
    if (target->tweensListed() == 0) return;
    // The loop relies on stop() neither adding to the list nor erasing from it.
    for (const auto& tween : runningTweens())
        if (isOn(*tween, *target, name)) tween->stop();
}

void stopTweensBelow(Target target) {
    if (!anyListedBelow(*target)) return;
    // Running tweens lie mostly on objects side by side, as a board's pieces do: what the walk up the tree found for
    // one parent holds for the next tween whose object has it. Stopping one moves nothing in the tree.
    const Object* parent = nullptr;
    // Null and false belong together as the starting pair: an object without a parent matches them
    // and is rightly passed over.
    bool parentWithin = false;
    for (const auto& tween : runningTweens()) {
        // This has to come before `on` is followed: it is a bare pointer, and `object` is not
        // asked here.
        if (tween->over()) continue;
        const Object* object = tween->on;
        if (object != &*target) {
            if (object->parent() != parent) {
                parent = object->parent();
                // For a direct child the parent is the target itself, so this counts on isWithin
                // being true of an object and itself. Forty pieces in a row under one board cost a
                // single walk up the tree.
                parentWithin = parent && parent->isWithin(*target);
            }
            if (!parentWithin) continue;
        }
        tween->stop();
    }
}

}  // namespace engine
