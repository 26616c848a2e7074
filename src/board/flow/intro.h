// Opens a level: its objectives, the display, the first settling of the board.
#pragma once

#include "board/record.h"

namespace puffmere {

class Intro : public Record {
public:
    Routine SetGamePlay();
};

inline Intro& intro() { return record<Intro>(); }

}  // namespace puffmere
