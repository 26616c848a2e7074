// Every named set of piece kinds. Sets that look alike differ on purpose, so each rule has its own.
#pragma once

#include "board/model/enum_set.h"
#include "level/piece_kind.h"

namespace puffmere {

using KindSet = EnumSet<PieceKind>;

namespace kinds {

using enum PieceKind;

inline constexpr KindSet stripes{StripeVertical, StripeHorizontal};

// Gravity. Neither kind of fixed piece falls or slides; the pieces above drop past the one and rest on the other.
inline constexpr KindSet seeThrough{Dart,       Star,          CandyBag,        Sucker,       NettedButterfly,
                                    BubbleFish, Robot,         ColourGenerator, PowerCharger, Jumper,
                                    BeeInJar,   ShellGenerator};
inline constexpr KindSet stopsTheFall{Lock, Bug, ObjB, Rocket, BalloonEater, PowerBreaker, Mine, Locker};
inline constexpr KindSet fixed = seeThrough | stopsTheFall;
// The fall test expects more to fall than really does, which only costs a wait.
inline constexpr KindSet fixedForFallTest = stopsTheFall | KindSet{Dart, PowerCharger};
inline constexpr KindSet ridesConveyors = KindSet::range(Plain, Rainbow);
inline constexpr KindSet recolourable = KindSet::range(Plain, ExtraMoves) | KindSet{DoubleCounterBox};

// Swapping and matching.
inline constexpr KindSet swapable =
    KindSet::range(Plain, Rock) |
    KindSet{Gift, ColourBlast, Key,           Ingredient, DiscoBall,        Egg,   Cross,     Teddy,
            Plus, CandyBag,    CounterObject, Mystery,    DoubleCounterBox, Plane, OpenLocker};

// Destruction.

// Input.
inline constexpr KindSet swipableCandies = swapable | KindSet{Robot};
inline constexpr KindSet ignoreForTap{StripeVertical, StripeHorizontal, Wrapper, Cross, Plus};

// Creatures.

// Hazards.

// Powers.
inline constexpr KindSet canUseHammer =
    KindSet::range(Plain, OpenLocker) - KindSet{Rainbow, Frog, ColourBlast, Ingredient, Star, Sucker};

}  // namespace kinds
}  // namespace puffmere
