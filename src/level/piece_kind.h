// What a piece is, and the description of a piece that a level asks for.
#pragma once

#include "level/colour.h"

namespace puffmere {

enum class PieceKind {
    Plain = 0,
    StripeVertical = 1,
    StripeHorizontal = 2,
    Wrapper = 3,
    Butterfly = 4,
    TimerBomb = 5,
    ExtraTime = 6,
    ExtraMoves = 7,
    Licorice = 8,
    Rainbow = 9,
    Rock = 10,
    Frog = 11,
    Gift = 12,
    ColourBlast = 13,
    Key = 14,
    Lock = 15,
    Ingredient = 16,
    DiscoBall = 17,
    Bug = 18,  // angel, devil or spider
    Egg = 19,
    Cross = 20,
    ObjB = 21,
    Teddy = 22,
    Rocket = 23,
    BalloonEater = 24,
    Dart = 25,
    Plus = 27,
    Star = 28,  // the walking star, and its target
    CandyBag = 29,
    Sucker = 31,
    NettedButterfly = 32,
    BubbleFish = 33,
    Robot = 34,
    CounterObject = 35,
    ColourGenerator = 36,
    Mystery = 37,
    PowerCharger = 38,
    PowerBreaker = 39,
    Mine = 40,
    Jumper = 41,
    BeeInJar = 42,
    DoubleCounterBox = 43,
    Plane = 44,
    ShellGenerator = 45,
    Locker = 46,
    OpenLocker = 47,
};

// One more than the highest kind, for tables indexed by kind. 26 and 30 belong to no piece.
inline constexpr int pieceKindLimit = 48;

constexpr int number(PieceKind kind) { return static_cast<int>(kind); }

// Tells apart the pieces that share a kind.
enum class PieceVariant {
    None,
    TwoLayers,   // Licorice
    Positive,    // Bug, Egg: the angel
    Negative,    // Bug, Egg: the devil
    Spider,      // Bug
    SecondDart,  // Dart: the second of the two darts
    StarTarget,  // Star
    PlusCell,    // Plain: the cell becomes a plus cell and hides its piece
};

// A piece as a piece code, a from-top id or a surprise id names it.
struct PieceSpec {
    PieceKind kind = PieceKind::Plain;
    Colour colour = Colour::Any;
    PieceVariant variant = PieceVariant::None;

    bool operator==(const PieceSpec&) const = default;
};

}  // namespace puffmere
