// The flights of collected pieces to their rows of the objective bar.
#pragma once

#include "board/objectives/flight.h"
#include "board/record.h"
#include "level/order_id.h"

namespace puffmere {

class Collection : public Record {
public:
    // Takes over a fish that has jumped out of the board, and flies it for that long in real time, easing out.
    void flyFish(Ref<Object> fish, float time);
    // These fly at 10 units a second from where the piece stands: a small copy with a trail, and only a trail.
    void flyColourBlast(const Piece& blast);
    void flyGift(const Piece& gift);

    // Sends the cell's balloon or plane to its colour's order or to the boss, unless it looks like a special.
    // `countToReduce` is a plane's worth, and -1 for a balloon.
    Routine collectAnim(BlockManager* b, int countToReduce);
    // Takes over the copy.
    void flyToOrder(Object& copy, OrderId order, const Flight& flight);
    // A key has reached the lock.
    void destroyCandiesForLock(Ref<Piece> lock);

    // Null when the level shows no such order.
    Ref<Object> icon(OrderId order) const;
    void objectiveHitAnim(OrderId order);
    // Each is a little longer than the last, so that the flights of a step land one after another.
    float nextFlightTime();

    void beforeStep() override { speedCount = shortestFlight; }

private:
    static constexpr float shortestFlight = 0.6f;

    void land(OrderId order, Landing landing);

    float speedCount = shortestFlight;
};

inline Collection& collection() { return record<Collection>(); }

}  // namespace puffmere
