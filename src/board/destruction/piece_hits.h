// What a hit does to each kind of piece that is neither a plain balloon nor a special. A handler is named after the
// number of its kind.
#pragma once

#include "board/destruction/destruction.h"
#include "board/model/block_manager.h"
#include "board/objectives/flight.h"
#include "level/order_id.h"

namespace puffmere {

struct Hit {
    BlockManager* cell = nullptr;
    Ref<Piece> piece;
    bool adjacent = false;  // from a match beside it or from the hammer, which mostly scores less
    Side dir = Side::Here;
};

// What a hit scores, by where it came from.
struct Points {
    int direct = 0;
    int adjacent = 0;

    void award(const Hit& hit) const;
};

// The piece goes back to the pool and off every list, and its column is to be refilled.
void clearCell(BlockManager* cell);
// As clearCell, and the piece shrinks away.
void popCell(BlockManager* cell);
// Sends the piece's look to its order, if that is still open, and holds the board while it hovers. Clears the cell.
Routine showOffAndCollect(Hit hit, OrderId order, std::string_view sound, Flight flight);

// collected_hits.cpp
void case6(const Hit& hit);   // extra time
void case7(const Hit& hit);   // extra moves
void Case10(const Hit& hit);  // rock
void case12(const Hit& hit);  // gift
void case14(const Hit& hit);  // key
void case16(const Hit& hit);  // ingredient
void case17(const Hit& hit);  // disco ball
Routine case21(Hit hit);      // wobbler
Routine case22(Hit hit);      // teddy

// creature_hits.cpp
void case18(const Hit& hit);  // angel, devil or spider
void case19(const Hit& hit);  // egg
void case24(const Hit& hit);  // balloon eater
void case33(const Hit& hit);  // bubble fish
void case41(const Hit& hit);  // jumper

// container_hits.cpp
Routine case29(Hit hit);      // candy bag
void case32(const Hit& hit);  // netted butterfly
Routine case37(Hit hit);      // mystery
void case42(const Hit& hit);  // bee in a jar
void case43(const Hit& hit);  // double counter box
Routine case44(Hit hit);      // plane
void case46(const Hit& hit);  // locker
void case47(const Hit& hit);  // open locker

// machine_hits.cpp
void case25(const Hit& hit);  // dart
void case31(const Hit& hit);  // sucker, or a balloon that it has drained
Routine case34(Hit hit);      // robot
void case36(const Hit& hit);  // colour generator
void case45(const Hit& hit);  // shell generator

// blocker_hits.cpp
void case8(const Hit& hit);   // licorice
void case35(const Hit& hit);  // counter object
void case39(const Hit& hit);  // power breaker
void case40(const Hit& hit);  // mine

}  // namespace puffmere
