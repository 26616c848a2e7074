// The flights to an order's row, and what the row does when they land.
#include "board/destruction/hit_sounds.h"
#include "board/effects.h"
#include "board/objectives/collection.h"

namespace puffmere {
namespace {

constexpr float longestFlight = 2.4f;
constexpr float flightTimeStep = 0.1f;
constexpr Vec2 iconPunch{1.1f};
constexpr float iconPunchTime = 0.5f;

}  // namespace

float Collection::nextFlightTime() {
    // The limit is tested before the step is added, so 2.35 still becomes 2.45, and the next call
    // starts again from shortestFlight. Flights that set off together therefore land one after
    // another.
    speedCount = speedCount < longestFlight ? speedCount + flightTimeStep : shortestFlight;
    return speedCount;
}

void Collection::flyToOrder(Object& copy, OrderId order, const Flight& flight) {
    // The landing is copied into the callback, since flight is a reference that may be gone by the
    // time the copy arrives.
    fly(copy, icon(order), flight, [this, order, landing = flight.landing] { land(order, landing); });
}

void Collection::land(OrderId order, Landing landing) {
    // The row is looked up again on arrival; without one there is neither sound nor effect.
    const Ref<Object> target = icon(order);
    if (!target) return;
    switch (landing) {
        case Landing::Punch: hitSounds().playObjHit(); [[fallthrough]];
        case Landing::Silent: punchScale(target, iconPunch, iconPunchTime); break;
        case Landing::Hit:
            hitSounds().playObjHit();
            objectiveHitAnim(order);
            break;
        case Landing::RockHit:
            hitSounds().playRockHit();
            objectiveHitAnim(order);
            // Takes the row's x and y but the depth of the flights, which lies in front of the
            // display.
            spawnEffect("Effects/Hits/RockLanding", {Vec2(target->worldPosition()), flightDepth});
            break;
    }
}

}  // namespace puffmere
