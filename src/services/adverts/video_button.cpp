/*
 * Checks the connection first: online it shows the video, offline it blocks touches briefly and
 * shows a message instead.
 */
#include "services/adverts/video_button.h"

#include "core/messages.h"
#include "core/touch_gate.h"

namespace puffmere {

void watchVideo(AdPlacement placement) {
    if (isInternetAvailable()) {
        ads().ShowRewardedVideo(placement);
    } else {
        touchGate().DisableTouchForDelay(1);
        showNoConnection();
    }
}

void watchVideo(Object& button, AdPlacement placement) {
    if (isInternetAvailable()) button.hide();
    watchVideo(placement);
}

}  // namespace puffmere
