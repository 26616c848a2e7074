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
void hitExtraTime(const Hit& hit);
void hitExtraMoves(const Hit& hit);
void hitRock(const Hit& hit);
void hitGift(const Hit& hit);
void hitKey(const Hit& hit);
void hitIngredient(const Hit& hit);
void hitDiscoBall(const Hit& hit);
Routine hitWobbler(Hit hit);
Routine hitTeddy(Hit hit);

// creature_hits.cpp
void hitBug(const Hit& hit);  // angel, devil or spider
void hitEgg(const Hit& hit);
void hitBalloonEater(const Hit& hit);
void hitBubbleFish(const Hit& hit);
void hitJumper(const Hit& hit);

// container_hits.cpp
Routine hitCandyBag(Hit hit);
void hitNettedButterfly(const Hit& hit);
Routine hitMystery(Hit hit);
void hitBeeInJar(const Hit& hit);  // bee in a jar
void hitDoubleCounterBox(const Hit& hit);
Routine hitPlane(Hit hit);
void hitLocker(const Hit& hit);
void hitOpenLocker(const Hit& hit);

// machine_hits.cpp
void hitDart(const Hit& hit);
void hitSucker(const Hit& hit);  // sucker, or a balloon that it has drained
Routine hitRobot(Hit hit);
void hitColourGenerator(const Hit& hit);
void hitShellGenerator(const Hit& hit);

// blocker_hits.cpp
void hitLicorice(const Hit& hit);
void hitCounterObject(const Hit& hit);
void hitPowerBreaker(const Hit& hit);
void hitMine(const Hit& hit);

}  // namespace puffmere
