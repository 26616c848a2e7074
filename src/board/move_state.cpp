/*
 * Sets the flags of a stage before passing it to the records, so that their handlers find the new
 * state. At the end of a move the records are called before moveEnded is raised, and
 * finishMoveCalled stays true.
 */
#include "board/move_state.h"

#include "board/events.h"
#include "board/game_play.h"
#include "board/input_gate.h"

namespace puffmere {

void MoveState::setVarBeforeMove() {
    inputGate().DisableGameInput();
    underway_ = true;
    finishMoveCalled = false;
    // A conveyor or a shuffle between two moves may have cascaded.
    continuesMatches = 0;
    gamePlay().records().call(&Record::beforeMove);
}

void MoveState::beginStep() { gamePlay().records().call(&Record::beforeStep); }

void MoveState::closeAction() {
    finishMoveCalled = true;
    gamePlay().records().call(&Record::onActionClosed);
}

void MoveState::endMove() {
    continuesMatches = 0;
    underway_ = false;
    gamePlay().records().call(&Record::onMoveEnded);
    boardEvents().moveEnded.raise();
}

}  // namespace puffmere
