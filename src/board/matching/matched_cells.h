// Takes cells into the current step's match, and has their pieces destroyed.
#pragma once

#include "board/record.h"

namespace puffmere {

// The `specialCase` of a match that a tap on a teddy has made. It costs a move, which nothing else would count.
inline constexpr int teddyMatch = 99;

// Two values of `delay` start every destruction at once: the first waits for the last of them, the second for none.
inline constexpr float allAtOnce = -1;
inline constexpr float withoutWaiting = -2;

class MatchedCells : public Record {
public:
    // Damages the cells and charges the disco mode. Where a wire, web or layer takes the hit, the piece is spared.
    void addToMatchedBlock(const CellList& blockToAdd, bool checkForAdjacent, bool matchFromSwiped = false);
    // Destroys the pieces of work().matchedBlock, `delay` seconds apart, and queues their columns for the cascade.
    Routine UpdateMatchBlocks(int specialCase = 0, float delay = allAtOnce);
    // Both in turn, for cells that an effect takes: unlike a run, they do not hit their neighbours.
    Routine destroy(CellList cells, int specialCase = 0);

    void beforeStep() override { pingForMatchSound = pingForCollectSound = false; }
    void onActionClosed() override;

private:
    void chargeDisco(const BlockManager* first, bool matchFromSwiped);
    void spendTeddyMove();
    void playMatchSound();

    int onFireCounter = 0;
    bool pingForMatchSound = false;
    bool pingForCollectSound = false;
    bool teddyMoveSpent_ = false;
};

inline MatchedCells& matchedCells() { return record<MatchedCells>(); }

}  // namespace puffmere
