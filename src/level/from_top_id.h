// The ids of a level's from-top schedule: what enters the board with the new pieces.
#pragma once

#include "level/piece_kind.h"

namespace puffmere {

// An id called "First..." is the blue one of seven, one for each colour.
enum class FromTopId {
    Butterfly = 0,
    Licorice = 1,
    Rainbow = 2,
    Rock = 3,
    Frog = 4,
    StripeHorizontal = 5,
    StripeVertical = 6,
    Wrapper = 7,
    TimerBomb = 8,
    ExtraTime = 9,
    ExtraMoves = 10,
    FirstColourBlast = 12,
    FirstGift = 19,
    FirstKey = 26,
    Ingredient = 33,
    DiscoBall = 34,
    AngelEgg = 35,
    DevilEgg = 36,
    Teddy = 37,
    Shell = 38,  // licorice that is due after so many cascade steps, not moves
    BalloonEater = 44,
    LayeredLicorice = 45,
    LayeredShell = 46,
    CounterObject = 47,
    FirstCandyBag = 48,
    FirstBunch = 55,  // a run of plain pieces of one colour
    FirstMystery = 62,
    DoubleCounterBox = 69,
};

// An id that names no piece leaves a plain balloon of any colour.
PieceSpec pieceOf(FromTopId id);

bool isBunch(FromTopId id);
bool isShell(FromTopId id);

// Whether the id has an item in the schedule's counter list.
bool carriesCounter(FromTopId id);

}  // namespace puffmere
