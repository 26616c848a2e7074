// The robots that walk up or down the board, a step with every move, and lose the level by reaching a saucer.
#pragma once

#include "board/creatures/turns.h"

namespace puffmere {

class Robots : public Record {
public:
    // The first robot that stands on its saucer escapes.
    Routine checkForMovingObject();
    Routine MoveMovingObject();

    void onBoardBuilt() override;

private:
    // Robots that wait on a saucer laugh now and then, and the other saucers go dark.
    static Routine robotLaughProcess();
};

inline Robots& robots() { return record<Robots>(); }

// Where the cell's robot is going; nothing for a cell without one.
std::optional<Way> wayOfRobot(const BlockManager* cell);
// Switches the alarm of the cell's saucer, if it has one.
void lightSaucer(const BlockManager* cell, bool lit);

}  // namespace puffmere
