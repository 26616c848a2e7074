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

inline constexpr KindSet stripesAndWrapper = stripes | KindSet{Wrapper};
inline constexpr KindSet combines = stripesAndWrapper | KindSet{Butterfly, Plus};
inline constexpr KindSet butterflyPartners{Plain, TimerBomb, ExtraTime, ExtraMoves};
// A swap is searched for runs when it moves one of the first set, or a stripe or wrapper against one of the second.
inline constexpr KindSet matchesWhenSwapped =
    butterflyPartners | KindSet{Rock, Gift,     Key,   Ingredient,    DiscoBall, Egg,   Teddy,
                                Plus, CandyBag, Robot, CounterObject, Mystery,   Plane, OpenLocker};
inline constexpr KindSet ordinary =
    (matchesWhenSwapped - KindSet{Plus, Mystery}) | KindSet{Licorice, ColourBlast, DoubleCounterBox};
inline constexpr KindSet startsNoRun{
    Butterfly,       ColourBlast,  Lock,         Dart,   Sucker,   NettedButterfly, BubbleFish,
    ColourGenerator, PowerCharger, PowerBreaker, Jumper, BeeInJar, ShellGenerator,  DoubleCounterBox};
inline constexpr KindSet joinsRuns =
    KindSet::range(Plain, ExtraMoves) |
    KindSet{Rock, Gift, Key, DiscoBall, Cross, ObjB, Teddy, Plus, CandyBag, Robot, Mystery, Plane};
// What butterflies reach: in one colour, to burst or to change, and with two of them on the whole board.
inline constexpr KindSet takenWithColour =
    KindSet::range(Plain, Licorice) | KindSet{Rock, Key, DiscoBall, Cross, Plus, DoubleCounterBox};
inline constexpr KindSet convertedWithColour = takenWithColour | KindSet{ObjB, PowerBreaker};
inline constexpr KindSet wipedFromBoard =
    convertedWithColour | KindSet{BalloonEater, Dart, Mystery, Mine, Jumper, BeeInJar, Plane, Locker, OpenLocker};
inline constexpr KindSet litBySpotlight{ColourBlast, Lock, Dart};

// The move finder: the piece that moves, the one it changes places with, and the two that it joins.
inline constexpr KindSet waitsInLine = joinsRuns - KindSet{Butterfly, Cross};
inline constexpr KindSet movesIntoLine = waitsInLine - KindSet{ObjB};
inline constexpr KindSet makesWayForLine = (swapable | KindSet{Robot}) - KindSet{Cross};
inline constexpr KindSet firesOnTap = stripesAndWrapper | KindSet{Plus, Cross};

// Destruction. A paid power takes rocks as well.
inline constexpr KindSet takenByColourBlast =
    KindSet::range(Plain, Licorice) | KindSet{Key,    DiscoBall, Bug,           Egg,  Cross,
                                              Rocket, Plus,      CounterObject, Mine, DoubleCounterBox,
                                              Plane,  Locker,    OpenLocker};
inline constexpr KindSet takenByBlast =
    takenByColourBlast |
    KindSet{ObjB, BalloonEater, Dart, BubbleFish, Mystery, PowerBreaker, Jumper, BeeInJar, ShellGenerator};
inline constexpr KindSet firesWhenDestroyed = stripes | KindSet{Wrapper, Butterfly, Cross, Plus};
inline constexpr KindSet showsNoBurst =
    stripes | KindSet{Wrapper,          Butterfly,  Licorice, Rock,          Gift,         ColourBlast,  Lock,
                      Ingredient,       DiscoBall,  Bug,      Egg,           Rocket,       BalloonEater, Dart,
                      CandyBag,         BubbleFish, Robot,    CounterObject, PowerCharger, PowerBreaker, Mine,
                      DoubleCounterBox, Plane,      Locker,   OpenLocker};
// A hit on a cell: the pieces that keep it off the floor, and those that react to it, there or next door.
inline constexpr KindSet shieldsItsCell{Rock, Lock, ObjB, PowerCharger, PowerBreaker};
inline constexpr KindSet feelsHitOnItsCell{
    Licorice, Bug, Egg, BalloonEater, Dart, Sucker, BubbleFish, Mine, DoubleCounterBox, Locker, OpenLocker};
inline constexpr KindSet feelsMatchBeside =
    feelsHitOnItsCell | KindSet{NettedButterfly, ColourGenerator, Jumper, BeeInJar, ShellGenerator};
inline constexpr KindSet freesButterfly = (KindSet::range(Plain, ExtraMoves) - KindSet{Butterfly}) |
                                          KindSet{Gift, Key, Cross, ObjB, Teddy, Plus, NettedButterfly, Plane};

// Input.
inline constexpr KindSet swipableCandies = swapable | KindSet{Robot};
inline constexpr KindSet ignoreForTap{StripeVertical, StripeHorizontal, Wrapper, Cross, Plus};
inline constexpr KindSet turnedByTap{Butterfly, Teddy};

// Objectives.
inline constexpr KindSet countedByColour{Plain, StripeVertical, StripeHorizontal, Wrapper, Cross, Plus};

// Creatures. Robots and bags never trade places with these; a robot passes over them, except the last set.
inline constexpr KindSet refusesRobots = (fixed - KindSet{Robot}) | KindSet{Frog};
inline constexpr KindSet refusesBags = refusesRobots | KindSet{Robot};
inline constexpr KindSet stopsRobots{Lock, ObjB, NettedButterfly, PowerCharger, PowerBreaker};
inline constexpr KindSet eaterEats = KindSet::range(Plain, ExtraMoves) | KindSet{Rock, DiscoBall, Cross, Plus, Mystery};
inline constexpr KindSet frogEats = eaterEats | KindSet{Licorice, Rainbow, DoubleCounterBox};
inline constexpr KindSet eatersFirstChoice = stripesAndWrapper | KindSet{Butterfly};
inline constexpr KindSet eatersSecondChoice{DiscoBall, Rock};

// Hazards.
inline constexpr KindSet takesNoGoo{Lock,     Bug,   Egg,           Rocket,       BalloonEater, Star,
                                    CandyBag, Robot, CounterObject, PowerCharger, Locker,       OpenLocker};
inline constexpr KindSet takesNoWeb{Frog, Ingredient, Bug,      Rocket,         BalloonEater, CandyBag,
                                    Mine, Jumper,     BeeInJar, ShellGenerator, Locker};

// Powers.
inline constexpr KindSet withstandsHammer{PowerCharger, ColourGenerator, Lock};  // it only counts them down
inline constexpr KindSet triggered{StripeVertical, StripeHorizontal, Wrapper, Butterfly, Plus};
inline constexpr KindSet canUseHammer =
    KindSet::range(Plain, OpenLocker) - KindSet{Rainbow, Frog, ColourBlast, Ingredient, Star, Sucker};

}  // namespace kinds
}  // namespace puffmere
