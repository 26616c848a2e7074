// Pictures for a help box that are copied from the open level's board, as it is when the box comes.
#pragma once

#include "level/cell_pos.h"
#include "tutorials/overlay/speech.h"

namespace puffmere {

// Both leave the frame empty where there is no such thing.
Picture piecePicture(CellPos cell);
Picture fixturePicture(CellPos cell, std::string_view name, float cellsAcross = 1);

}  // namespace puffmere
