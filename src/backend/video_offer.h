// What the video buttons of screens and popups have in common.
#pragma once

#include "prelude/prelude.h"
#include "services/adverts/ad_controller.h"

namespace puffmere {

// Shows a rewarded video, or tells a player without a connection why there is none.
void watchVideo(AdPlacement placement);
// The same, for a button that goes with its video. Offline it stays for another try.
void watchVideo(Object& button, AdPlacement placement);

// While the screen is live, counts the outcome of every video and hands a completed one on.
void listenForVideo(Component& screen, std::function<void(AdPlacement)> completed);

}  // namespace puffmere
