// Carries a copy of a piece over the board and the display. A flight changes nothing in the game.
#pragma once

#include "board/record.h"
#include "level/colour.h"

namespace puffmere {

// In front of the display and of every effect.
inline constexpr float flightDepth = -7.6f;

// What is heard when a flight reaches its row.
enum class Landing { Silent, Hit, RockHit };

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
    std::string_view sound;  // as it sets off,
    float soundDelay = 0;    // or this much later
    Landing landing = Landing::Hit;
};

namespace flights {

inline constexpr Vec2 windUp{-0.5f, -0.3f};

inline constexpr Flight quick{.realTime = true, .landing = Landing::Silent};
inline constexpr Flight balloon{
    .time = Flight::staggered, .landingScale = 0.8f, .ease = Ease::OutSine, .via = windUp, .realTime = true};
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
    .swell = 1.3f, .hover = 0.9f, .time = 0.8f, .sound = "BirdGoingUp", .soundDelay = 0.3f, .landing = Landing::Silent};
inline constexpr Flight prize{.swell = 1.3f, .hover = 0.9f, .time = 0.8f, .sound = "BirdGoingUp", .soundDelay = 0.3f};
inline constexpr Flight plane{
    .swell = 1.7f, .hover = 0.7f, .landingScale = 0.6f, .realTime = true, .trail = true, .sound = "BirdGoingUp"};
inline constexpr Flight captive{
    .swell = 1.3f, .hover = 0.7f, .landingScale = 0.3f, .realTime = true, .trail = true, .sound = "BirdGoingUp"};
inline constexpr Flight insect{.time = 1};
inline constexpr Flight butterfly{.hover = 0.2f, .time = 0.8f, .trail = true};

}  // namespace flights

// The point in front of an object, at the depth of the flights.
Vec3 inFlightPlane(Target target);
Object& liftToInterface(Object& copy);
// A balloon of the piece's colour, or a plane without its number, ready to fly from where the piece stands.
Object& smallCopyOf(const Piece& piece);
// Golden, unless it has a colour.
void addTrail(Object& copy, Colour colour = Colour::Any);
// Destroys the copy, and leaves its trail to fade.
void endFlight(Object& copy);

// These end the flight themselves. One whose goal is gone by the time it sets off flies away, and does not land.
void fly(Object& copy, Ref<Object> goal, const Flight& flight, Callback landed);
// Up and out of the screen, to the right (1) or to the left (-1).
void flyAway(Object& copy, float way, float time);

}  // namespace puffmere
