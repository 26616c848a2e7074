/*
 * Coins go into the wallet at once, and the cloud's answer or a time-out then settles the grant or
 * takes them back. Both carry a request number and act only while it equals totalRequests. A
 * failure raises that number in giveUp, so a late answer to it is ignored, while an answer in time
 * stops the time-out.
 */
#include "shop/store/in_app_rewards.h"

#include "backend/cloud_player.h"
#include "backend/common_loading.h"
#include "backend/data_base_manager.h"
#include "core/constants.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/wallet.h"
#include "events/offers.h"

namespace puffmere {
namespace {

constexpr std::string_view timeOut = "ThresholdForCoinsUpdate";

}  // namespace

void InAppRewards::OnUserCoinsReceived(int request) {
    wallet().add(purchasedCoins);
    // Without cloud sync no answer will come, so the grant settles here and no time-out starts.
    if (!cloudSync().AWSSync) return OnInAppSuccessfull();
    // Started before the request, so that even an immediate answer finds a time-out to stop.
    start(ThresholdForCoinsUpdate(request), timeOut);
    DataBaseManager::Instance().UpdateUserCoins([self = Ref(this), request](RequestStatus status) {
        if (self) self->onCloudAnswer(request, status);
    });
}

void InAppRewards::onCloudAnswer(int request, RequestStatus status) {
    // A late answer leaves the time-out of a newer update running.
    if (request != totalRequests) return;
    stop(timeOut);
    if (status == RequestStatus::Success)
        OnInAppSuccessfull();
    else
        rollBack();
}

void InAppRewards::OnInAppSuccessfull() {
    // The exchange leaves zero behind, so these coins cannot be counted again.
    prefs::PurcahseedCoinStatus.add(std::exchange(purchasedCoins, 0));
    purchasedSku.clear();
    ShowInappMessage("coin", 0);
    StartupOfferController::Instance().isStartupOfferAvailable = false;
}

Routine InAppRewards::ThresholdForCoinsUpdate(int request) {
    co_await seconds(DataBaseManager::DefaultRequestTime);
    if (request != totalRequests) co_return;
    rollBack();
    DisableCommonLoading();
}

Routine InAppRewards::ThresholdForGetUserData(int request) {
    co_await seconds(DataBaseManager::DefaultRequestTime);
    if (request != totalRequests) co_return;
    DisableCommonLoading();
    giveUp();
}

void InAppRewards::rollBack() {
    // The amount stays in purchasedCoins, because giveUp still passes it to the support popup.
    wallet().add(-purchasedCoins);
    giveUp();
}

void InAppRewards::giveUp() {
    ++totalRequests;
    if (!callFromAwake) ShowIAPSupportScreen(purchasedCoins, purchasedSku);
}

}  // namespace puffmere
