// Keeps the board's creatures moving while they wait.
#pragma once

#include "board/record.h"

namespace puffmere {

class CreatureLooks : public Record {
public:
    // A creature, egg, fish or gift has just been made and listed: its components and idle loops start here.
    void bringToLife(Ref<Piece> piece);
    // An ingredient is about to fall.
    void StartVerticleMoveAnimation(Ref<Piece> fish);
};

inline CreatureLooks& creatureLooks() { return record<CreatureLooks>(); }

}  // namespace puffmere
