#include "events/reward_share.h"

#include "app/core/market.h"
#include "app/core/messages.h"
#include "app/core/social_side.h"
#include "app/core/touch_gate.h"

namespace puffmere {
namespace {

constexpr float patience = 10;
constexpr std::string_view giveUp = "StartThresholdTimer";

}  // namespace

void RewardShare::share(std::string linkName, std::string message) {
    linkName_ = std::move(linkName);
    message_ = std::move(message);
    if (!isInternetAvailable()) {
        if (offlineTitle.empty()) return showFacebookConnectFailed();
        ShowMessage(offlineTitle, "common_msg_1");
        return;
    }
    if (socialSide().isUserLoggedIn()) return postIn(delayWhenLoggedIn);
    socialSide().login([self = Ref(this)](bool loggedIn) {
        if (self && loggedIn) self->postIn(self->delayAfterLogin);
    });
}

void RewardShare::postIn(float seconds) {
    touchGate().DisableTouchForDelay();
    if (LoadingBar) return;
    LoadingBar = instantiate("Kit/Spinner", object());
    StartThresholdTimer();
    afterReal(seconds, [this] { SetPostImage(); });
}

void RewardShare::SetPostImage() {
    socialSide().post(market().FBSTORELINK, linkName_, "ahead_all.png", message_, [self = Ref(this)](bool posted) {
        if (!self) return;
        self->stopWaiting();
        if (posted) self->shared.raise();
    });
}

void RewardShare::StartThresholdTimer() {
    const auto stopTrying = [this] {
        stopWaiting();
        touchGate().EnableTouch();
    };
    afterReal(patience, stopTrying, giveUp);
}

void RewardShare::stopWaiting() {
    cancelCalls(giveUp);
    if (LoadingBar) LoadingBar->destroy();
}

}  // namespace puffmere
