// The gate between the player and the board. Whatever moves pieces closes it before its first wait.
#pragma once

#include "board/record.h"

namespace puffmere {

class InputGate : public Record {
public:
    // Does nothing once the level's result has been called.
    void EnableGameInput();
    void DisableGameInput();
    bool canBeSwiped() const { return canBeSwiped_; }

    // What a cascade does when the player has skipped the finale: it ends it, and gives the screen back.
    void leaveSkippedFinale();

private:
    bool canBeSwiped_ = false;
};

inline InputGate& inputGate() { return record<InputGate>(); }

}  // namespace puffmere
