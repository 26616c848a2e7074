// Destroys a piece, with the effect of its kind.
#pragma once

#include "board/record.h"

namespace puffmere {

class Destruction : public Record {
public:
    Routine DestroyThisCandy(BlockManager* b, int specialCase);
};

inline Destruction& destruction() { return record<Destruction>(); }

}  // namespace puffmere
