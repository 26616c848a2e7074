/*
 * Opens the shared popups through the window stack, fills their texts and raises the events that
 * announce them. Opening can yield nothing, so each function checks the popup before it touches
 * it. Web pages go through openPage, which reports a failure with one of these same popups.
 */
#include "core/messages.h"

#include "core/market.h"
#include "locale/locale_manager.h"
#include "platform/device.h"
#include "platform/social_client.h"

namespace puffmere {
namespace {

constexpr std::string_view noConnectionText = "common_msg_1";

// A popup whose buttons do nothing but close it.
class s_CommonPopup : public Popup {
    void onCreate() override {
        // The press closes the touch gate without a time limit, in place of the usual lock.
        for (const std::string_view button : {"btn-ok", "btn-close"}) closeOn(button, {.lock = Press::untilReopened});
    }
};
REGISTER_COMPONENT(s_CommonPopup);

}  // namespace

bool isInternetAvailable() { return device().isReachable(); }

Ref<Object> ShowMessage(std::string_view titleId, std::string_view messageId) {
    // Raised before the popup is opened, so a message counts even if another is showing and
    // nothing opens.
    if (messageId == noConnectionText) messageShown.raise(ScreenName::connection_error);
    if (messageId == "txt_inapp_fail") messageShown.raise(ScreenName::purchase_failed);
    const Ref<Popup> popup = windows().open<Popup>("Prefabs/Popups/p_CommonPopup");
    if (!popup) return nullptr;
    popup->setText("txt-Title", titleId);
    popup->setText("txt-main-msg", messageId);
    return popup->object();
}

Ref<Object> ShowMessageText(std::string_view titleId, std::string message) {
    const Ref<Popup> popup = windows().open<Popup>("Prefabs/Popups/p_CommonPopup");
    if (!popup) return nullptr;
    popup->setText("txt-Title", titleId);
    // The message is already finished text, so it is set as a string and not looked up as an id.
    popup->setString("txt-main-msg", std::move(message));
    return popup->object();
}

void showNoConnection() { ShowMessage("txt_note", noConnectionText); }

// The social service of this computer is no network to connect to: its failure says that the sign-in did not finish.
void showFacebookConnectFailed() {
    const Ref<Popup> popup = windows().open<Popup>("Prefabs/Popups/p_FBConnectFailed");
    // The template's own text stays unless the client cannot reach an account.
    if (popup && !socialClient().reachesAccount()) popup->setText("txt-main-msg", "txt_fbConnectFailedHere");
}

void ShowInappMessage(std::string_view purchaseType, int coinsAdded) {
    // Announced whether or not the popup opens, as the purchase itself has succeeded.
    messageShown.raise(ScreenName::purchase_success);
    constexpr std::string_view path = "Prefabs/Popups/p_inappSuccess";
    if (const auto popup = windows().open<PurchasePopup>(path)) popup->showPurchase(purchaseType, coinsAdded);
}

void ShowInappFailer() {
    // Here the popup comes first: a failure is announced only if its popup opened.
    if (windows().open("Prefabs/Popups/p_inappFailed")) messageShown.raise(ScreenName::purchase_failed);
}

void ShowIAPSupportScreen(int purchasedCoins, std::string_view productId) {
    constexpr std::string_view path = "Prefabs/Popups/IAPSupportScreen";
    if (const auto popup = windows().open<PurchasePopup>(path)) popup->showPurchase(productId, purchasedCoins);
}

bool openPage(const std::string& address, std::string whereabouts) {
    if (whereabouts.empty()) whereabouts = address;
    // The callback owns its copy of the text, so it does not depend on the caller's strings.
    return device().openLink(address, [whereabouts = std::move(whereabouts)] {
        ShowMessageText("txt_note", GetLocaleString("txt_pageNotOpened", whereabouts));
    });
}

void OpenApplicationReviewPage() {
    if (!isInternetAvailable()) return showNoConnection();
    // The event depends on the device having taken the page; being online is not enough.
    if (openPage(market().REVIEWURL)) reviewPageOpened.raise();
}

void OpenMoreApplicationsPage() { openPage(market().MOREAPPSURL); }

void QuitGame() {
    // Closes the gate first, so that no other button can be pressed during the 0.7 real seconds
    // before the game quits.
    touchGate().DisableTouch();
    controller().afterReal(0.7f, Application::requestQuit);
}

}  // namespace puffmere
