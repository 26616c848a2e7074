// Reads the level's document and builds the board from it, or sends the player back to the map.
#pragma once

#include "board/record.h"

namespace puffmere {

struct ChosenLevel;

class BoardBuilder : public Record {
public:
    Routine initLevel();

private:
    void ReadLevel(const ChosenLevel& chosen);
};

inline BoardBuilder& boardBuilder() { return record<BoardBuilder>(); }

}  // namespace puffmere
