// What the video buttons of screens and popups have in common: the showing, and the outcome that the cloud counts.
#pragma once

#include "prelude/prelude.h"
#include "services/adverts/ad_controller.h"
#include "services/adverts/video_button.h"

namespace puffmere {

// While the screen is live, counts the outcome of every video and hands a completed one on.
void listenForVideo(Component& screen, std::function<void(AdPlacement)> completed);

}  // namespace puffmere
