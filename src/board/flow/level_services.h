// The level's pause, and the blinking of its positive areas.
#pragma once

#include "board/record.h"

namespace puffmere {

class LevelServices : public Record {
public:
    void CallPauseGame(Ref<Object> button, bool fromBackground);
    Routine blinkPositiveArea(bool togather);
};

inline LevelServices& levelServices() { return record<LevelServices>(); }

}  // namespace puffmere
