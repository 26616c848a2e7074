// Carries a copy of a piece over the board and the display. A flight changes nothing in the game.
#pragma once

#include "app/core/prelude.h"

namespace puffmere {

// In front of the display and of every effect.
inline constexpr float flightDepth = -7.6f;

// What an order's row does when a flight reaches it.
enum class Landing { Silent, Punch, Hit, RockHit };

struct Flight {
    static constexpr float staggered = 0;  // as a `time`: a little longer than the step's previous such flight

    float swell = 1;  // the size to which it grows on the spot,
    float hover = 0;  // where it stays this long
    float time = 0.5f;
    float landingScale = 1;
    Ease ease = Ease::Linear;
    std::optional<Vec2> via;  // a point on the way, from the start
    bool realTime = false;
    bool trail = false;
    std::string_view sound;  // as it sets off
    Landing landing = Landing::Hit;
};

namespace flights {

inline constexpr Vec2 windUp{-0.5f, -0.3f};

inline constexpr Flight quick{.realTime = true, .landing = Landing::Silent};
inline constexpr Flight takeOff{.time = Flight::staggered,
                                .ease = Ease::OutSine,
                                .via = windUp,
                                .realTime = true,
                                .trail = true,
                                .sound = "BirdGoingUp"};
inline constexpr Flight rock{.hover = 0.3f,
                             .time = Flight::staggered,
                             .ease = Ease::OutSine,
                             .via = windUp,
                             .realTime = true,
                             .trail = true,
                             .landing = Landing::RockHit};
inline constexpr Flight toy{
    .swell = 1.3f, .hover = 0.9f, .time = 0.8f, .sound = "BirdGoingUp", .landing = Landing::Silent};
inline constexpr Flight prize{.swell = 1.3f, .hover = 0.9f, .time = 0.8f, .sound = "BirdGoingUp"};
inline constexpr Flight plane{
    .swell = 1.7f, .hover = 0.7f, .landingScale = 0.6f, .realTime = true, .trail = true, .sound = "BirdGoingUp"};
inline constexpr Flight insect{.time = 1, .landing = Landing::Punch};
inline constexpr Flight butterfly{.hover = 0.2f, .time = 0.8f, .trail = true};

}  // namespace flights

Object& liftToInterface(Object& copy);
void addTrail(Object& copy);

// These destroy the copy at the end. One whose goal is gone by the time it sets off flies away, and does not land.
void fly(Object& copy, Ref<Object> goal, const Flight& flight, Callback landed);
// Up and out of the screen, to the right (1) or to the left (-1).
void flyAway(Object& copy, float way, float time);

// Straight to a point of the world, but for a bulge that is `bend` at half way.
void flyInArc(Object& copy, Vec2 goal, Vec2 bend, float time);

}  // namespace puffmere
