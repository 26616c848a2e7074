// What the video buttons of the board, the screens and the popups do when pressed.
#pragma once

#include "prelude/prelude.h"
#include "services/adverts/ad_controller.h"

namespace puffmere {

// Shows a rewarded video, or tells a player without a connection why there is none.
void watchVideo(AdPlacement placement);
// The same, for a button that goes with its video. Offline it stays for another try.
void watchVideo(Object& button, AdPlacement placement);

}  // namespace puffmere
