// Destroys a piece, with the effect of its kind.
#pragma once

#include "board/record.h"

namespace puffmere {

// Where a piece lies as seen from the match beside it.
enum class Side { Here, Above, Right, Below, Left };

class Destruction : public Record {
public:
    // A `specialCase` that makes wrappers take three by three cells. Any other changes nothing here.
    static constexpr int smallWrappers = 1;

    // Once in a step for each piece. Most kinds are done, with all that they set off, before the first wait; some only
    // take a hit, and stay.
    Routine DestroyThisCandy(BlockManager* b, int specialCase);
    // The hit of a match on a piece that takes no part in it.
    void DestroyAdjecent(BlockManager* b, Side dir);

    // A piece is still taking its leave, or changing into another. Nothing may fall until it has.
    bool busy() const;

    void beforeStep() override { destroyedObject.clear(); }
    void onActionClosed() override {
        fishCollectCombo = 1;
        affectedEggInThisMove.clear();
    }

    PieceList destroyedObject;        // destroyed or hit in this step
    int fishCollectCombo = 1;         // each ingredient of a move is worth more than the last
    PieceList affectedEggInThisMove;  // eggs and bugs, whose second hit in one move scores double

    // The end of the move heals the other bugs, pays for the spiders, and resets these two.
    PieceList bugsNotToReset;
    int spiderKilledInSingleMove = 0;

private:
    struct SlowExit {
        Ref<Piece> piece;
        RoutineHandle routine;
    };

    bool claim(BlockManager* b);
    void destroyArea(BlockManager* source, const CellList& area, int specialCase);

    std::vector<SlowExit> slowExits_;
};

inline Destruction& destruction() { return record<Destruction>(); }

}  // namespace puffmere
