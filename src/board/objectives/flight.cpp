/*
 * Sends the copy of a piece through the air to a goal and destroys it on arrival. fly hands the
 * flyThrough routine to the collection; the routine swells the copy, waits, then moves and scales
 * it together. When the movement ends, the caller's callback runs first and endFlight clears up
 * after it. A copy whose goal is gone after the wait leaves through flyAway instead, and its
 * callback is not called.
 */
#include "board/objectives/flight.h"

#include "board/effects.h"
#include "board/game_process.h"
#include "board/model/piece.h"
#include "board/objectives/collection.h"
#include "board/sounds.h"
#include "engine/render/particles.h"

namespace puffmere {
namespace {

constexpr float swellTime = 0.2f;
constexpr float flyAwayTime = 2;
constexpr float flyAwayClimb = 3;
constexpr float offScreen = 10;
constexpr std::string_view trailName = "trail";
constexpr float trailFadeTime = 0.5f;

Routine flyThrough(Ref<Object> copy, Ref<Object> goal, Flight flight, Callback landed) {
    const Vec2 size = copy->scale;
    if (flight.swell != 1) scaleTo(copy, size * flight.swell, swellTime).ease(Ease::OutBack);
    if (flight.hover > 0) co_await seconds(flight.hover);
    // The copy may have been destroyed during the hover, so it is checked again before anything
    // dereferences it.
    if (!copy) co_return;
    if (!flight.sound.empty()) PlayClip(flight.sound, flight.soundDelay);
    if (flight.trail) addTrail(*copy);
    if (!goal) co_return flyAway(*copy, decorRng().chance(0.5f) ? 1 : -1, flyAwayTime);

    // A time of 0 is the marker for a staggered flight, not a duration, so a flight cannot ask to
    // arrive at once.
    const float time = flight.time == Flight::staggered ? collection().nextFlightTime() : flight.time;
    const Vec3 from = copy->worldPosition();
    // Only x and y come from the goal; the copy keeps its own depth. The position is read once, so
    // a goal that moves later is not followed.
    std::vector<Vec3> way{{Vec2(goal->worldPosition()), from.z}};
    // The way point is an offset from the start: with windUp, a copy at (2, 1) first dips to (1.5,
    // 0.7).
    if (flight.via) way.insert(way.begin(), from + Vec3(*flight.via, 0));
    // Measured from the size before the swell, so a swell of 1.3 and a landing scale of 0.3 shrink
    // the copy from 1.3 to 0.3 of its first size.
    scaleTo(copy, size * flight.landingScale, time).ease(Ease::Linear).realTime(flight.realTime);
    moveAlong(copy, std::move(way), time)
        .world()
        .ease(flight.ease)
        .realTime(flight.realTime)
        .then(copy.get(), [copy, landed] {
            if (landed) landed();
            endFlight(*copy);
        });
}

}  // namespace

Vec3 inFlightPlane(Target target) { return {Vec2(target->worldPosition()), flightDepth}; }

Object& liftToInterface(Object& copy) {
    copy.setWorldPosition(inFlightPlane(copy));
    return copy;
}

Object& smallCopyOf(const Piece& piece) {
    const bool isPlane = piece.kind == PieceKind::Plane;
    Object& copy =
        instantiate(lookTemplate(isPlane ? piece.kind : PieceKind::Plain), gameProcess()._Temp, coloured(piece.colour));
    if (isPlane) {
        for (const std::string_view label : {"counter", "badge"}) copy.child(label).hide();
    }
    copy.setWorldPosition(inFlightPlane(piece));
    return copy;
}

void addTrail(Object& copy, Colour colour) {
    Object& trail = colour == Colour::Any ? spawnAsNew("Effects/FlightTrail", copy)
                                          : spawnAsNew("Effects/Collectable", copy, coloured(colour));
    // endFlight finds the trail by this name.
    trail.name = trailName;
}

void endFlight(Object& copy) {
    if (const Ref<Object> trail = copy.find(trailName)) {
        // Taken off the copy first, so that the trail outlives it and can fade.
        trail->setParent(gameProcess()._Temp);
        for (const Ref<Particles>& particles : trail->all<Particles>()) particles->stop();
        despawn(*trail, trailFadeTime);
    }
    copy.destroy();
}

void fly(Object& copy, Ref<Object> goal, const Flight& flight, Callback landed) {
    // The routine holds its own Flight, so the caller may pass a temporary. Its sound is only a
    // view, and that text has to last until the hover is over.
    collection().start(flyThrough(copy, goal, flight, std::move(landed)));
}

void flyAway(Object& copy, float way, float time) {
    const Vec3 from = copy.worldPosition();
    // The first point is relative and the last is absolute: from (1, 2) with a way of 1, the copy
    // climbs to (1, 5) and then heads for (10, 10).
    moveAlong(copy, {from + Vec3(0, flyAwayClimb, 0), {way * offScreen, offScreen, from.z}}, time)
        .world()
        .ease(Ease::OutSine)
        .thenDestroy();
}

}  // namespace puffmere
