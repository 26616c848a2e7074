// The pieces on the board by kind, in the order in which they were made. The factory fills these lists; a piece
// leaves them when its owner takes it out, and at the latest when it returns to the pool.
#pragma once

#include "board/record.h"

namespace puffmere {

class PieceLists : public Record {
public:
    void forget(const Ref<Piece>& piece);
    // For the checks of tests and the bot.
    PieceList everyListed();

    PieceList colorBlastContainer;          // less those still under a cover
    PieceList surprisePowerCandyContainer;  // gifts
    PieceList TNTContainer;                 // counter objects
    PieceList allBombCounter;               // timer bombs
    PieceList LockContainer;
    PieceList PowerChargerContainer;
    PieceList DartContainer;
    PieceList rainbowList;   // butterflies
    PieceList bugContainer;  // angels, devils and spiders
    PieceList spiderContainer;
    PieceList eggContainer;
    PieceList bubbleFishContainer;
    PieceList FrogObjects;
    PieceList ingList;   // ingredients
    PieceList objAList;  // teddies
    PieceList candyBagList;
    PieceList movingUpObjectList;  // robots
    PieceList movingDownObjectList;
    PieceList StarObjects;
    PieceList shellGenerators;  // the n-th goes with the n-th of the document's

    // Such a piece has been made in this level.
    bool isRockLevel = false;
    bool monsterOnBoard = false;

private:
    std::vector<PieceList*> lists();
};

inline PieceLists& pieceLists() { return record<PieceLists>(); }

}  // namespace puffmere
