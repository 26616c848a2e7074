// The spiders, which hop onto a balloon every few moves and spin a web where they sat.
#pragma once

#include "board/record.h"
#include "level/cell_pos.h"

namespace puffmere {

struct Hop;

class Spiders : public Record {
public:
    Routine MoveSpider();
    // A spider gives no sign of its coming hop.
    void MoveSpiderWings() const {}

    // The next creature to set off laughs first.
    bool spiderLaugh = false;

    // For a tutorial: in the next turn only this hop is made, with a laugh, and no spider counts the move. Its web is
    // thrown at the cell that it lands on, a square with that cell at its top left; where that square would hang over
    // the board's bottom or right edge, the square moves back onto the board, so that it still holds the cell. The
    // spider's own cell takes no web.
    struct ScriptedHop {
        CellPos from;
        CellPos to;
    };
    std::optional<ScriptedHop> scriptedHop;

private:
    CellList countMove();
    Routine SwipeBug(Hop hop, bool scripted);
};

inline Spiders& spiders() { return record<Spiders>(); }

}  // namespace puffmere
