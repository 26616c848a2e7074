// Where the current move stands. Its four operations mark the stages of a move for every record.
#pragma once

#include "board/record.h"

namespace puffmere {

class MoveState : public Record {
public:
    // The player begins an action: closes the input gate, and lets the next quiet board end the move.
    void setVarBeforeMove();
    void beginStep();
    // The end-of-move sequence begins. No board that falls quiet after this counts a move, until the next action.
    void closeAction();
    void endMove();
    // From the start of an action to the end of its end-of-move sequence.
    bool isUnderway() const { return underway_; }

    bool finishMoveCalled = false;
    bool checkAgainAfterMove = false;  // the action was a power, and costs no move
    bool boardGenerateMove = true;     // the freshly built board has not yet come to rest
    int continuesMatches = 0;          // the move's cascade steps so far

private:
    bool underway_ = false;
};

inline MoveState& moveState() { return record<MoveState>(); }

}  // namespace puffmere
