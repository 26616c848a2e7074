// Reads the level's document and builds the board from it.
#pragma once

#include "board/record.h"

namespace puffmere {

class BoardBuilder : public Record {
public:
    Routine initLevel();
};

inline BoardBuilder& boardBuilder() { return record<BoardBuilder>(); }

}  // namespace puffmere
