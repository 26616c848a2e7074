// The templates of the board, standing side by side in an otherwise empty scene.
#pragma once

#include <set>

#include "prelude/prelude.h"

namespace puffmere::sheets {

std::set<std::string> templatesIn(std::initializer_list<std::string> folders);

// Each sets the window and a camera to show labelled tiles in rows, and gives the tiles.
std::vector<Ref<Object>> layOutPieces();
std::vector<Ref<Object>> layOutCellsAndCreatures();

}  // namespace puffmere::sheets
