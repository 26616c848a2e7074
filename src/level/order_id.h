// What an order objective asks the player to collect.
#pragma once

#include "level/colour.h"

namespace puffmere {

// A level may name other numbers too; nothing counts towards those.
enum class OrderId {
    Blue = 0,
    Orange = 1,
    Purple = 2,
    Yellow = 3,
    Green = 4,
    Red = 5,
    Pink = 6,
    Jam = 7,
    PowerBreaker = 8,
    Mine = 9,
    Jumper = 10,
    Bee = 11,
    Plane = 12,
    Gummy = 13,
    Locker = 14,
    BalloonEater = 15,
    Stripe = 17,
    Wrapper = 18,
    Butterfly = 19,
    Gift = 20,
    Licorice = 21,
    ColourBlast = 22,
    Key = 23,
    Lock = 24,
    Rainbow = 25,
    Angel = 26,
    Devil = 27,
    AngelEgg = 28,
    DevilEgg = 29,
    ObjB = 30,
    Teddy = 31,
    LayeredCover = 32,
    Ring = 33,
    Cloud = 34,
    CandyBag = 35,
    Star = 36,
    NettedButterfly = 37,
    BubbleFish = 38,
    Robot = 39,
    ShellGenerator = 40,
    Rock = 41,
};

inline constexpr int orderIdLimit = 42;

constexpr int number(OrderId id) { return static_cast<int>(id); }

constexpr OrderId orderFor(Colour colour) { return static_cast<OrderId>(number(colour) - 1); }

// `Any` for an order that asks for something other than a colour.
constexpr Colour colourOf(OrderId id) {
    return id >= OrderId::Blue && id <= OrderId::Pink ? static_cast<Colour>(number(id) + 1) : Colour::Any;
}

}  // namespace puffmere
