#include "backend/video_offer.h"

#include "backend/data_base_manager.h"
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

void listenForVideo(Component& screen, std::function<void(AdPlacement)> completed) {
    screen.listenWhileLive(AdMobController::OnAdVideoFailed,
                           [] { DataBaseManager::Instance().UpdateAdViewData(AdResponse::Failed); });
    screen.listenWhileLive(AdMobController::OnAdVideoCompleted, [completed = std::move(completed)](AdPlacement at) {
        DataBaseManager::Instance().UpdateAdViewData(AdResponse::Completed);
        completed(at);
    });
}

}  // namespace puffmere
