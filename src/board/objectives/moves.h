// The moves or the time that the player has left.
#pragma once

#include "board/record.h"

namespace puffmere {

class Moves : public Record {
public:
    int made() const { return totalMoves - moveCounter; }
    void reduceMoveCounter() { --moveCounter; }
    void updateMovesCountText(bool doHighLight);
    void startTimer();
    void stopTimer();

    void setUp(const LevelDocument& document) override;

    int totalMoves = -1;  // -1, like the counter, on a timed level
    int moveCounter = -1;
};

inline Moves& moves() { return record<Moves>(); }

}  // namespace puffmere
