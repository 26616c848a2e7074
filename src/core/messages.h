// The popups and ways out of the game that many screens share. No popup opens a second time while it is up.
#pragma once

#include "core/analytics_names.h"
#include "core/popup.h"

namespace puffmere {

// Raised for each of these popups that the analytics count, with its name there.
inline Event<ScreenName> messageShown;
// Raised once the store's page for a review has opened.
inline Event<> reviewPageOpened;

// What the device says; nothing is requested.
bool isInternetAvailable();

// Gives the popup, or nothing if a message is showing already.
Ref<Object> ShowMessage(std::string_view titleId, std::string_view messageId);
// For a message that is put together from several texts.
Ref<Object> ShowMessageText(std::string_view titleId, std::string message);
void showNoConnection();
void showFacebookConnectFailed();

// The script of a popup that tells of a purchase; `what` is its type or its product.
class PurchasePopup : public Popup {
public:
    virtual void showPurchase(std::string_view what, int coins) = 0;
};

void ShowInappMessage(std::string_view purchaseType, int coinsAdded);
void ShowInappFailer();
void ShowIAPSupportScreen(int purchasedCoins, std::string_view productId);

// Hands a page to the player's browser. Where none opens it, a notice says where the page is, `whereabouts` or else
// the address, so that the player can still open it with whatever they have. False when the device did not hand it
// over.
bool openPage(const std::string& address, std::string whereabouts = {});

void OpenApplicationReviewPage();
void OpenMoreApplicationsPage();
// Shortly, once the popup that asked has gone.
void QuitGame();

}  // namespace puffmere
