// The popup that tells how a level tournament stands. PENDING(tournaments): it has no template.
#pragma once

#include "app/core/popup.h"

namespace puffmere {

struct LevelTournament_Status : Popup {
    bool IsCompletePopup = false;
};

}  // namespace puffmere
