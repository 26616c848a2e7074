#include "app/service_start.h"

#include "backend/cloud_player.h"
#include "core/game_controller.h"
#include "core/preference_keys.h"
#include "save/ip_address_manager.h"
#include "services/adverts/ad_controller.h"
#include "services/adverts/advert_id.h"
#include "services/firebase_controller.h"
#include "shop/store/in_app_data_manager.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

GameUser playerType() { return IpAddressManager::Instance().gameUserType; }

// `initGDPR` is false for the second run, which only the adverts still wait for.
Routine startAfterConsent(bool initGDPR) {
    co_await seconds(1);
    if (prefs::GDPRComply.get() != 1) co_return;
    if (initGDPR) {
        InAppDataManager::Instance().InitPurchase();
        FirebaseController::Instance().InitializeFirebase();
        // Once the service has started, it loads the profile unless a login does.
        FacebookHelper::Instance().initFacebook();
        OnServicesStarted.raise();
    }
    if (playerType() == GameUser::NotDefined) {
        IpAddressManager::Instance().CheckForLocalUser([](GameUser type) {
            if (type != GameUser::NotDefined) controller().start(startAfterConsent(false));
        });
        co_return;
    }
    co_await seconds(0.5f);
    ads().Init();
}

void onIpAddressFetched() {
    // A test player's id is asked for anew with every address.
    static PerRun<bool> isCalledFetch;
    if (*isCalledFetch || playerType() == GameUser::NotDefined) return;
    *isCalledFetch = playerType() == GameUser::Live;
    AdvertIdController::GetAdIdFunction();
}

}  // namespace

void InitAllThirdPartyPluginsAfterGDPRComply() { controller().start(startAfterConsent(true)); }

void MainMenuDataLoadAsync() {
    controller().listen(IpAddressManager::OnIpAddressReceived, onIpAddressFetched);
    onIpAddressFetched();
}

}  // namespace puffmere
