// Closes every action of the player: the count, the creatures' and hazards' turns, the hand-back.
#pragma once

#include "board/outcome.h"

namespace puffmere {

class EndOfMove : public Record {
public:
    // Only an action that costs a move lets the board's inhabitants act. `affected`: it has changed the board.
    Routine afterMove(bool countMove, bool affected);

    // Calls the level's result as a loss, unless the level is won or over already. A level that has met all its
    // objectives is won instead.
    void lose(LevelFailedCase why = LevelFailedCase::RanOut);

    // A counted move's creatures and hazards are taking their turns.
    bool isWorldActing() const { return worldActing_; }

private:
    Routine letWorldAct();
    Routine spendMove();
    Routine handBack();
    Routine offerHelp();

    bool worldActing_ = false;
    bool EnableWatchVideoPopup = true;  // the power buttons have yet to offer their videos
};

inline EndOfMove& endOfMove() { return record<EndOfMove>(); }

}  // namespace puffmere
