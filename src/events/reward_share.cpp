/*
 * Carries one share from request to result. A missing connection ends it with a notice; otherwise
 * the share goes on directly or after a login, and both ways meet in postIn, which shows the
 * spinner, arms a timeout and opens the dialog after a delay. The dialog's answer clears spinner
 * and timeout, and raises the event only if the post was made.
 */
#include "events/reward_share.h"

#include "core/market.h"
#include "core/messages.h"
#include "core/touch_gate.h"
#include "social/facebook_helper.h"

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
    if (FacebookHelper::Instance().isUserLoggedIn()) return postIn(delayWhenLoggedIn);
    // The answer may come after this component is gone, hence the Ref tested before use.
    FacebookHelper::Instance().Login([self = Ref(this)](bool loggedIn) {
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
    FacebookHelper& facebook = FacebookHelper::Instance();
    const std::string picture = facebook.FBPost_Image_Path + "ahead_all.png";
    facebook.PostMessageDialog(market().FBSTORELINK, linkName_, picture, message_, [self = Ref(this)](bool posted) {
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
    // A timeout left running would hit the next share: armed at 0 and answered at 3 seconds, it
    // would still fire at 10 and remove the spinner of a share begun at 5.
    cancelCalls(giveUp);
    if (LoadingBar) LoadingBar->destroy();
}

}  // namespace puffmere
