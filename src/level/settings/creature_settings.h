// How often a level's creatures act, and when new ones arrive. Intervals count moves; 0 means never.
#pragma once

#include <vector>

#include "level/colour.h"
#include "level/number_series.h"

namespace puffmere {

struct ArrivalSetup {
    int count = 0;
    NumberSeries interval{{1}};   // only robots have more than one number
    int addMove = 0;              // moves without such a creature before an extra one comes; 0: no extra arrivals
    Colour colour = Colour::Any;  // robots only
    bool operator==(const ArrivalSetup&) const = default;
};

struct CreatureSettings {
    int posBugInterval = 0;
    int negBugInterval = 0;
    int spiderInterval = 0;
    int bubbleFishInterval = 0;
    int rockInterval = 0;  // of the frogs

    ArrivalSetup topSpider;
    ArrivalSetup topBubbleFish;
    std::vector<ArrivalSetup> topMovingObj;     // robots that walk down
    std::vector<ArrivalSetup> bottomMovingObj;  // robots that walk up

    int suckCount = 1;
    int suckingObjectInterval = -1;  // only values above 0 switch the sucker on

    // Whether the board starts with such pieces, or a schedule brings them.
    bool isMovingObjectLevel = false;
    bool isCandyBagLevel = false;
    bool operator==(const CreatureSettings&) const = default;
};

}  // namespace puffmere
