// The flights of collected pieces to their rows of the objective panel, and their landings.
#pragma once

#include "board/objectives/flight.h"
#include "board/objectives/objective_panel.h"

namespace puffmere {

class Collection : public Record {
public:
    // Sends the cell's balloon or plane to its colour's order or to the boss, unless it looks like a special.
    Routine collectAnim(BlockManager* b);

    // Null when the level shows no such row.
    Ref<Object> icon(RowId row) const { return objectivePanel().icon(row); }
    // Takes over the copy. Without the row it leaves the screen.
    void flyToOrder(Object& copy, RowId row, const Flight& flight);
    // Takes over a fish that has jumped out of the board.
    void flyFish(Ref<Object> fish, float time);
    // From where the piece stands: a small copy with a trail, and only a trail.
    void flyColourBlast(const Piece& blast);
    void flyGift(const Piece& gift);

    // Each is a little longer than the last, so that the flights of a step land one after another.
    float nextFlightTime();

    void beforeStep() override { staggeredFlights_ = 0; }

private:
    Routine flyToColourOrder(Ref<Object> copy, Colour colour, int units);
    void flyAtSpeed(Object& copy, OrderId order, Colour colour);
    Routine destroyCollectFish();

    int staggeredFlights_ = 0;
};

inline Collection& collection() { return record<Collection>(); }

}  // namespace puffmere
