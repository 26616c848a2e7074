/*
 * Passes a video's outcome to the ad counts and then to the screen. Both subscriptions belong to
 * the screen, and a completed video is counted before the callback runs.
 */
#include "backend/video_offer.h"

#include "backend/data_base_manager.h"

namespace puffmere {

void listenForVideo(Component& screen, std::function<void(AdPlacement)> completed) {
    screen.listenWhileLive(AdMobController::OnAdVideoFailed,
                           [] { DataBaseManager::Instance().UpdateAdViewData(AdResponse::Failed); });
    screen.listenWhileLive(AdMobController::OnAdVideoCompleted, [completed = std::move(completed)](AdPlacement at) {
        DataBaseManager::Instance().UpdateAdViewData(AdResponse::Completed);
        completed(at);
    });
}

}  // namespace puffmere
