/*
 * Moves every running tween forward and puts its value on its object. The list from runningTweens
 * is shared state: advanceTweens walks it, and a tween that is over leaves it at the end of the
 * pass. Within a tween, launch settles reversed and instant ones; after that advance adds up time,
 * calls begin once the delay is over and hands a progress from 0 to 1 to show, which eases it and
 * passes it to write. Punches and shakes go through swing instead, which adds a fading offset to a
 * resting value.
 */
#include "engine/tween/tween_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/lifecycle.h"

namespace engine {
namespace {

// Forgives the rounding of times summed frame by frame.
constexpr float slack = 1e-4f;

// A punch swings three and a third times, dying down by half each tenth of its time.
float punchFade(float progress) { return std::exp2(-10 * progress); }
float punchWave(float progress) { return std::sin(progress * 2 * pi / 0.3f); }

void callIfOwned(const TweenState::OwnedCall& owned, const Object* object) {
    if (owned.owner) guarded(object, owned.call);
}

}  // namespace

Span punchSpan(float amount) {
    // The swing has the same shape for any amount, so it is sampled once and scaled. Its reach is
    // about -0.22 to 0.63: an amount of 10 gives -2.2 to 6.3, and -10 turns that round, hence the
    // min and max below.
    static const Span reach = [] {
        constexpr int samples = 1024;
        Span found{0, 0};
        for (int sample = 0; sample < samples; ++sample) {
            const float progress = static_cast<float>(sample) / samples;
            const float share = punchFade(progress) * punchWave(progress);
            found = {std::min(found.least, share), std::max(found.most, share)};
        }
        return found;
    }();
    return {std::min(reach.least * amount, reach.most * amount), std::max(reach.least * amount, reach.most * amount)};
}

// Single numbers travel in x, Y included, and unused parts are 0, so whole vectors can be compared
// and measured whatever the property.
Vec4 TweenState::read() const {
    const Object& o = *object;
    const auto position = [&] { return world ? o.worldPosition() : o.position; };
    switch (property) {
        case Property::Position: return {position(), 0};
        case Property::PlanePosition: return {Vec2(position()), 0, 0};
        case Property::X: return {position().x, 0, 0, 0};
        case Property::Y: return {position().y, 0, 0, 0};
        case Property::Scale: return {o.scale, 0, 0};
        case Property::Size: return {o.size, 0, 0};
        case Property::Rotation: return {o.rotation, 0, 0, 0};
        case Property::Opacity: return {o.opacity, 0, 0, 0};
        case Property::Tint: return {graphic->tint.r, graphic->tint.g, graphic->tint.b, graphic->tint.a};
        case Property::Alpha: return {graphic->tint.a, 0, 0, 0};
        case Property::Value: break;
    }
    // A Value has no field to read, so the start it was given stands when begin reads again.
    return from;
}

void TweenState::write(Vec4 value) {
    Object& o = *object;
    // Reads the whole position and changes only the wanted parts, so the others stay put in the
    // space the tween works in.
    const auto move = [&](auto change) {
        Vec3 position = world ? o.worldPosition() : o.position;
        change(position);
        o.position = world ? o.positionAt(position) : position;
    };
    switch (property) {
        case Property::Position: return move([&](Vec3& p) { p = Vec3(value); });
        case Property::PlanePosition: return move([&](Vec3& p) { p = {Vec2(value), p.z}; });
        case Property::X: return move([&](Vec3& p) { p.x = value.x; });
        case Property::Y: return move([&](Vec3& p) { p.y = value.x; });
        case Property::Scale: o.scale = Vec2(value); break;
        case Property::Size: o.size = Vec2(value); break;
        case Property::Rotation: o.rotation = value.x; break;
        case Property::Opacity: o.opacity = value.x; break;
        case Property::Tint: graphic->tint = {value.x, value.y, value.z, value.w}; break;
        case Property::Alpha: graphic->tint.a = value.x; break;
        case Property::Value: apply(value.x); break;
    }
}

void TweenState::launch() {
    if (reversed && (motion == Motion::To || motion == Motion::By)) {
        // The object jumps to the far end now, before any delay. A By of 5 from 3 writes 8 and
        // then runs from 8 to 3; as a To, its offset is not added again in begin.
        const Vec4 present = read();
        write(motion == Motion::By ? present + to : to);
        from = std::exchange(to, present);
        motion = Motion::To;
    }
    if (time > 0 || speed > 0 || delay > 0) return;
    begin();
    show(1);
    // Landed but not ended: the value is in place at once, while the onEnd calls wait for the next
    // advance.
    landed = true;
}

void TweenState::begin() {
    begun = true;
    // Called before the start is read, so what the callback changes on the object counts as the
    // start.
    callIfOwned(onBegin, object.get());
    // Two swings at once would each take the other's offset for the resting value.
    if (swings())
        for (const auto& other : runningTweens())
            if (other->on == on && other.get() != this && other->swings() && other->property == property &&
                other->object)
                other->settle();

    // Has to follow the settling above, or another swing's offset would be taken for rest.
    from = lastWritten = read();
    if (motion == Motion::By) to += from;
    if (motion == Motion::Along) {
        if (points.empty() || Vec2(points.front()) != Vec2(from)) points.insert(points.begin(), Vec3(from));
        path.emplace(points);
    }
    // A distance of 0 makes the time 0, which advance treats as landing at once.
    if (speed > 0) time = (path ? path->length() : glm::distance(from, to)) / speed;
}

void TweenState::show(float progress) {
    if (swings()) return swing(progress);
    const float part = eased(ease, progress);
    if (path) return write({path->at(part), 0});
    write(part == 1 ? to : from + (to - from) * part);
}

void TweenState::swing(float progress) {
    if (muted) return;
    // A value that differs from the last one written was set by someone else and becomes the new
    // rest: after a write of 104, finding 50 makes the swing go on around 50.
    if (const Vec4 present = read(); present != lastWritten) from = present;
    // Reaches 0 at progress 1, so the value ends exactly at rest. The punch formula would still
    // leave about 0.0008 of the amount there, so it is used only before the end.
    Vec4 offset = to * (1 - progress);
    if (motion == Motion::Shake) {
        // A fixed pattern: rules read positions, so not even the decoration's chance may reach them.
        offset *= Vec4(std::sin(elapsed * 91), std::cos(elapsed * 73), 0, 0);
    } else if (progress < 1) {
        offset = to * punchFade(progress) * punchWave(progress);
    }
    const Vec4 value = from + offset;
    write(value);
    // A swing moves a plain field by its own numbers, which read back as written; a place in the world does not.
    lastWritten = world ? read() : value;
}

// Gives a swinging value back its rest.
void TweenState::settle() {
    if (!begun || muted || over()) return;
    muted = true;
    // Only a value nobody has touched since goes back to rest; a later change by others is kept.
    if (read() == lastWritten) write(from);
}

void TweenState::advance() {
    if (!landed) {
        elapsed += Time::delta(clock);
        if (delay > 0 && elapsed <= delay + slack) return;
        if (!begun) begin();
        // The onBegin callback may have stopped this tween.
        if (ended) return;

        const float played = time > 0 ? (elapsed - delay + slack) / time : INFINITY;
        if (time > 0 && (plays == Tween::endless || played < float(plays))) {
            // More than 0 here, so cut short it is rounded down.
            const auto cycles = static_cast<std::int64_t>(played);
            // With a time of 0.5, an elapsed 0.7 is cycle 1 at progress 0.4, which a ping-pong
            // shows as 0.6. The slack can start a cycle slightly early, making this negative,
            // hence the floor of 0.
            const float progress = std::max((elapsed - delay) / time - static_cast<float>(cycles), 0.f);
            return show(pingPong && cycles % 2 == 1 ? 1 - progress : progress);
        }
        // An even number of ping-pong plays ends where it began.
        show(pingPong && plays % 2 == 0 ? 0 : 1);
        if (ended) return;
    }
    ended = true;
    for (const OwnedCall& call : onEnd) callIfOwned(call, object.get());
}

void TweenState::stop() {
    if (swings()) settle();
    ended = true;
}

std::vector<std::shared_ptr<TweenState>>& runningTweens() {
    static std::vector<std::shared_ptr<TweenState>> tweens;
    return tweens;
}

void advanceTweens() {
    auto& tweens = runningTweens();
    bool anyOver = false;
    // Callbacks may add tweens while this runs, so it goes by index; those appended wait for the
    // next pass.
    for (size_t i = 0, count = tweens.size(); i < count; ++i) {
        TweenState& tween = *tweens[i];
        const Object* object = tween.object.get();
        if (tween.ended || !object) {
            anyOver = true;
            continue;
        }
        // It waits while its object is inactive.
        if (!tween.landed && !object->active()) continue;
        try {
            tween.advance();
        } catch (...) {
            reportExceptionAt(tween.object.get());
            tween.ended = true;
        }
        // Asked again after advancing, since a callback may have destroyed the object.
        anyOver = anyOver || tween.over();
    }
    // Those whose object went since the last frame are found over in this one.
    if (anyOver) {
        std::erase_if(tweens, [](const auto& tween) {
            if (!tween->over()) return false;
            if (Object* object = tween->object.get()) object->countListedTweens(-1);
            return true;
        });
    }
}

}  // namespace engine
