/*
 * Brings the managers up in a fixed order, for several of them by the mere call of Instance(),
 * whose result is dropped.
 */
#include "app/services.h"

#include "backend/cloud_player.h"
#include "core/market.h"
#include "core/social_side.h"
#include "save/ip_address_manager.h"
#include "services/adverts/ad_controller.h"
#include "services/firebase_controller.h"
#include "services/frequency_manager.h"
#include "services/promotions/house_adverts.h"
#include "services/promotions/house_videos.h"
#include "services/session_manager.h"

namespace puffmere {

void startServices() {
    FirebaseController::Instance();
    startCloudManager();
    // The address manager needs an explicit start; reaching its instance is not enough here.
    IpAddressManager::Instance().start();
    SessionManager::Instance();
    AdMobController::Instance();
    FrequencyManager::Instance();
    socialSide().startAtLaunch();
    presentLocalAdverts();
    // The static video adverts are attached to the advert controller's own object, and for this
    // one market only.
    if (market().CurrentMarketPlace == "winstore") ads().object().add<StaticVideoAdsController>();
}

}  // namespace puffmere
