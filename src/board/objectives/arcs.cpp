/*
 * Starts tweens that carry an object to a point of the world and returns at once; the landing is
 * reported through the last tween's callback.
 */
#include "board/objectives/arcs.h"

namespace puffmere {
namespace {

constexpr float starRiseTime = 1;
constexpr float starFlightTime = 1.25f;
constexpr float starLandingScale = 0.35f;
constexpr Vec3 starWindUp{0.5f, -0.75f, 0};

}  // namespace

void flyInArc(Target flyer, Vec2 endPos, const Arc& arc, Callback landed) {
    const Vec2 startPos = flyer->worldPosition();
    const Vec2 bending{decorRng().range(arc.leastBending.x, arc.mostBending.x),
                       decorRng().range(arc.leastBending.y, arc.mostBending.y)};
    const auto MoveToPosition = [=, &object = *flyer, nose = arc.nose](float progress) {
        // The sine is 0 at both ends and 1 half way, so the flight starts and ends on its two
        // points whatever the bulge.
        object.setWorldXY(glm::mix(startPos, endPos, progress) + bending * std::sin(progress * pi));
        // This is the derivative of the position above. With a nose of 90, a heading straight up
        // gives 90 - 90, so no rotation.
        const Vec2 heading = endPos - startPos + bending * pi * std::cos(progress * pi);
        if (nose) object.rotation = degrees(std::atan2(heading.y, heading.x)) - *nose;
    };
    tweenValue(flyer, 0, 1, arc.timeToTravel, MoveToPosition).ease(Ease::Linear).then(&*flyer, [landed] {
        if (landed) landed();
    });
}

void SlerpTournamentStar(Target star, Vec3 endPos, int count, Callback landed) {
    const Vec3 fan{count == 1 ? -1 : count == 3 ? 1 : 0, 0, star->worldPosition().z};
    scaleTo(star, 1.f, starRiseTime).ease(Ease::InBack);
    moveAlong(star, {fan}, starRiseTime).world().ease(Ease::InBack);
    // Both tweens of the flight are delayed by the rise time, so they begin at 1 s, as the first
    // two end, and finish at 2.25 s.
    scaleTo(star, starLandingScale, starFlightTime).delay(starRiseTime).ease(Ease::InBack);
    moveAlong(star, {fan + starWindUp, endPos}, starFlightTime)
        .world()
        .delay(starRiseTime)
        .ease(Ease::InBack)
        .then(&*star,
              [landed] {
                  if (landed) landed();
              })
        .thenDestroy();
}

}  // namespace puffmere
