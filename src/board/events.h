// What the board tells those above it. Tutorials and screens listen here; the board never includes them.
#pragma once

#include "board/record.h"

namespace puffmere {

class BoardEvents : public Record {
public:
    // A level screen has been created and its records exist: the moment to subscribe to the others.
    static inline Event<> levelOpened;

    // The intro has shown the display: a level that has a tutorial starts it now, and says so in help().
    Event<> tutorialDue;
    Event<> comboTutorialDue;
    // In a counted move the creatures have moved and the boss has yet to: the moment for a demonstration popup.
    Event<> demonstrationDue;

    // The player taps a cell, with no power selected, and the tap acts right after this.
    Event<BlockManager*> cellTapping;
    // The player has tapped a cell, with no power selected, and the tap has begun to act.
    Event<BlockManager*> cellTapped;
    // The player's own swap begins; a swap back does not count.
    Event<BlockManager*, BlockManager*> playerSwapped;
    // An action has cost a move, or would have on a level that counts them.
    Event<> moveCounted;
    // The end-of-move sequence is over, whether it counted a move or not.
    Event<> moveEnded;
};

inline BoardEvents& boardEvents() { return record<BoardEvents>(); }

}  // namespace puffmere
