// Hands a finished level to the result screens.
#pragma once

#include "board/record.h"

namespace puffmere {

class LevelResult : public Record {
public:
    void CallLevelResult();
};

inline LevelResult& levelResult() { return record<LevelResult>(); }

}  // namespace puffmere
