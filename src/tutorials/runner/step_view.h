// A step on the open level's board: whether it can be played there, and its picture.
#pragma once

#include "tutorials/runner/script.h"

namespace puffmere {

bool boardIsAtRest();
// False on a board that the script was not written for, or that the player has led away from it.
bool fitsBoard(const Step& step);

// The button that the hand points at, if any.
Ref<Object> controlOf(const Ask& ask);
Object& objectivesControl();
Spot spotOf(CellPos cell);
Spot spotOf(const CellArea& area);

// What a button of the tutorial's keeps clear of: the board's pieces and the level's display.
std::vector<Spot> levelObstacles();

// All but the buttons of its box.
void drawStep(const Step& step, HelpOverlay& overlay);

}  // namespace puffmere
