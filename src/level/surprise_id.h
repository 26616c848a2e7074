// The ids of the surprises that bugs, spiders, counter objects, mysteries and bosses leave on a cell.
#pragma once

#include <optional>

#include "level/cell_code.h"
#include "level/piece_kind.h"

namespace puffmere {

// An id called "First..." begins a block: the surprise with no colour named, then one for each colour.
enum class PositiveSurprise {
    FirstRecolour = 0,  // with no colour named, nothing happens
    Butterfly = 8,
    FirstStripe = 9,  // of either direction, drawn at random
    FirstWrapper = 17,
    FirstExtraMoves = 25,
    FirstColourBlast = 33,
    FirstGift = 41,
    FirstKey = 49,
    FirstExtraTime = 57,
    DiscoBall = 65,
    FirstCross = 66,
    FirstStripeHorizontal = 74,
    FirstStripeVertical = 82,
};

enum class NegativeSurprise {
    EmptyCell = 0,  // 0 to 19 replace the cell's layers
    DoubleJelly = 16,
    Licorice = 20,
    Frog = 21,
    FirstLock = 22,
    PinkLock = 29,
    OneLayerCover = 30,
    SixLayerCover = 35,
    BlueObjB = 36,  // to 42: one for each colour
    AnyObjB = 43,
    LayeredLicorice = 44,
    Sticky = 101,
    DoubleSticky = 102,
    SeveralSticky = 103,
    SeveralCounters = 104,
};

enum class SpiderSurprise { OneCell = 0, Square = 1, SideBySide = 3, Stacked = 5 };

// The piece that the surprise makes, if it makes one. A stripe of random direction is given as a vertical one.
std::optional<PieceSpec> pieceOf(PositiveSurprise id);
std::optional<PieceSpec> pieceOf(NegativeSurprise id);
bool isRandomStripe(PositiveSurprise id);

// The code that the surprise gives its cell, if it lays stone, wire, jelly or a layered cover.
std::optional<CellCode> cellCodeOf(NegativeSurprise id);

}  // namespace puffmere
