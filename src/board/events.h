// What the board tells those above it. Tutorials and screens listen here; the board never includes them.
#pragma once

#include "board/record.h"

namespace puffmere {

class BoardEvents : public Record {
public:
    // A level screen has been created and its records exist: the moment to subscribe to the others.
    static inline Event<> levelOpened;

    // The player's own swap begins; a swap back does not count.
    Event<BlockManager*, BlockManager*> playerSwapped;
    // A piece has been given a kind, by the level, a schedule or a surprise.
    Event<BlockManager*> pieceGenerated;
    // The end-of-move sequence is over, whether it counted a move or not.
    Event<> moveEnded;
};

inline BoardEvents& boardEvents() { return record<BoardEvents>(); }

}  // namespace puffmere
