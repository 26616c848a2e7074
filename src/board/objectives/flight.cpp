#include "board/objectives/flight.h"

#include <numbers>

#include "board/objectives/collection.h"
#include "board/sounds.h"

namespace puffmere {
namespace {

constexpr float swellTime = 0.2f;
constexpr float flyAwayTime = 2;
constexpr float flyAwayClimb = 3;
constexpr float offScreen = 10;

Routine flyThrough(Ref<Object> copy, Ref<Object> goal, Flight flight, Callback landed) {
    const Vec2 size = copy->scale;
    if (flight.swell != 1) scaleTo(copy, size * flight.swell, swellTime).ease(Ease::OutBack);
    if (flight.hover > 0) co_await seconds(flight.hover);
    if (!copy) co_return;
    if (!flight.sound.empty()) PlayClip(flight.sound);
    if (flight.trail) addTrail(*copy);
    if (!goal) co_return flyAway(*copy, decorRng().chance(0.5f) ? 1 : -1, flyAwayTime);

    const float time = flight.time == Flight::staggered ? collection().nextFlightTime() : flight.time;
    const Vec3 from = copy->worldPosition();
    std::vector<Vec3> way{{Vec2(goal->worldPosition()), from.z}};
    if (flight.via) way.insert(way.begin(), from + Vec3(*flight.via, 0));
    scaleTo(copy, size * flight.landingScale, time).ease(Ease::Linear).realTime(flight.realTime);
    moveAlong(copy, std::move(way), time)
        .world()
        .ease(flight.ease)
        .realTime(flight.realTime)
        .then(&collection(), std::move(landed))
        .thenDestroy();
}

}  // namespace

Object& liftToInterface(Object& copy) {
    copy.setWorldPosition({Vec2(copy.worldPosition()), flightDepth});
    return copy;
}

void addTrail(Object& copy) { instantiate("Effects/FlightTrail", copy).name = "trail"; }

void fly(Object& copy, Ref<Object> goal, const Flight& flight, Callback landed) {
    collection().start(flyThrough(copy, goal, flight, std::move(landed)));
}

void flyAway(Object& copy, float way, float time) {
    const Vec3 from = copy.worldPosition();
    moveAlong(copy, {from + Vec3(0, flyAwayClimb, 0), {way * offScreen, offScreen, from.z}}, time)
        .world()
        .ease(Ease::OutSine)
        .thenDestroy();
}

void flyInArc(Object& copy, Vec2 goal, Vec2 bend, float time) {
    tweenValue(copy, 0, 1, time, [&copy, from = Vec2(copy.worldPosition()), goal, bend](float progress) {
        copy.setWorldXY(glm::mix(from, goal, progress) + bend * std::sin(progress * std::numbers::pi_v<float>));
    }).ease(Ease::Linear);
}

}  // namespace puffmere
