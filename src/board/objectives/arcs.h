// Curved flights, for the board and for the screens: a straight line with a bulge. They only move their object.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// Distances are those of the world, also for an object on a canvas.
struct Arc {
    // The bulge at half way is drawn from between these two.
    Vec2 leastBending;
    Vec2 mostBending;
    float timeToTravel = 1;
    // Where the picture points, in degrees, if it is to turn along its way.
    std::optional<float> nose;
};

namespace arcs {

inline constexpr Arc SlerpTest1{{-2.6f, -2.6f}, {2.6f, 2.6f}, 1, 0};          // any way round: butterflies, rewards
inline constexpr Arc SlerpTest2{{-0.6f, 2}, {0.6f, 2.5f}};                    // upwards: disco balls, boosters, coins
inline constexpr Arc SlerpTest5{{-2.5f, -0.75f}, {-2.5f, -0.75f}, 1.2f, 90};  // a dart, to the boss
inline constexpr Arc SlerpTest6{{-2.5f, -0.75f}, {-2.5f, -0.75f}, 1.2f};      // a balloon, to the boss
inline constexpr Arc SlerpTestSpider{{0, 1.5f}, {0, 2.6f}};                   // a hop
inline constexpr Arc Slerp_Fountain{{0, 2}, {0, 2}};                          // a shell

}  // namespace arcs

// From where it stands to a point of the world, keeping its depth. `landed` is dropped if the object is gone by then.
void flyInArc(Target flyer, Vec2 endPos, const Arc& arc, Callback landed = {});

// One of the three stars that a tournament's reward throws over the map: `count` 1 to 3 fans it out to the left, the
// middle or the right. It grows from its present size, and is destroyed after `landed`.
void SlerpTournamentStar(Target star, Vec3 endPos, int count, Callback landed = {});

}  // namespace puffmere
