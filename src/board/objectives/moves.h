// The moves or the time that the player has left.
#pragma once

#include "board/record.h"

namespace puffmere {

class Moves : public Record {
public:
    int made() const { return totalMoves - moveCounter; }
    void reduceMoveCounter() { --moveCounter; }
    void updateMovesCountText(bool doHighLight);
    void updateMovesCountText(int MovesCount, bool doHighLight);
    // Also ends the highlight on the powers.
    void endLowMovesWarning();
    Ref<Object> moveortimeCounter() const;
    Routine MoveIncrease(int /*moves*/, bool /*showGift*/) { co_return; }  // PENDING(objectives)
    void startTimer();
    void stopTimer();

    void setUp(const LevelDocument& document) override;

    int totalMoves = -1;  // -1, like the counter, on a timed level
    int moveCounter = -1;
    int timeCounter = 0;
};

inline Moves& moves() { return record<Moves>(); }

}  // namespace puffmere
