/*
 * Connects offers, sales and the update prompt to the map's buttons and its popup queue. Events
 * from the controllers show or hide the buttons and request popups, which wait their turn, while
 * presses open windows directly. onEnable sets the buttons afresh from the controllers' present
 * state, as events are heard only while the map is live.
 */
#include "map/offer_hooks.h"

#include "backend/data_base_manager.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/messages.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "events/offers.h"
#include "events/theme_sale.h"
#include "screens/episode_level_data.h"
#include "services/prompts/update_prompt.h"
#include "shop/screens/offer_screen.h"

namespace puffmere {
namespace {

constexpr std::string_view offerButton = "OfferContainer";
constexpr std::string_view offerPopup = "Prefabs/Popups/OfferScreen";
constexpr std::string_view countdownPopup = "Prefabs/Popups/PreviousOfferScreen";

// The first levels are played in peace.
constexpr int lastLevelWithoutUpdatePrompt = 2;

OfferController& offers() { return OfferController::Instance(); }

// Tells the offer screen that it was opened from the map, and whether by a press or by the queue.
void fromMap(Object& popup, bool isPopupClicked) {
    auto& screen = popup.get<OfferScreen>();
    screen.lastScreen = screenNames::map;
    screen.isPopupClicked = isPopupClicked;
}

}  // namespace

REGISTER_COMPONENT(OfferHooks);

void OfferHooks::onCreate() {
    onPress("OfferContainer/btn-offer", [this] { OnOfferClickEvent(); }, {.delay = 0.4f});
    onPress("btnSingleDaySale/btn-offer", [] { SingleDaySaleController::ShowSingleDaySale("", false); }, {.delay = 0});
    onPress("btn-Sale/btn-offer", [this] { OnSaleClick(); }, {.delay = 0.5f});

    listenWhileLive(OfferController::OnOfferStarted, [this] {
        SetAndEnableOfferButton();
        DisplayOfferPopup();
    });
    listenWhileLive(OfferController::OnOfferCountDownStarted, [this] {
        SetAndEnableOfferButton();
        OnOfferClick();
    });
    // Both endings hide the button, as SetAndEnableOfferButton can only show it.
    for (Event<>* ended : {&OfferController::OnOfferCountDownCompleted, &OfferController::OnOfferCompleted})
        listenWhileLive(*ended, [this] { setShown(offerButton, false); });
    listenWhileLive(DataBaseManager::OnUpdateAvailable, [this] {
        // The first level that passes is 3. The prompt is also left out while touch is held, on
        // another screen or on another track.
        if (profile().LastUnlockedLevel > lastLevelWithoutUpdatePrompt && isMapOnTop() && isOrdinaryMap() &&
            touchGate().isTouchAvailable() && GameUpdateScreen::isDue())
            request(GameUpdateScreen::templatePath, PopupPriority::GameUpdate);
    });
}

void OfferHooks::onEnable() {
    // Hidden first, because the next call leaves the button as it is when no offer runs.
    setShown(offerButton, false);
    SetAndEnableOfferButton();
    setShown("btnSingleDaySale", SingleDaySaleController::isSingleDaySaleAvailable &&
                                     SingleDaySale_TimerController::OfferRemainingTime > 0);
    setShown("btn-Sale", levelWorld().IsSpecialModeEnabled && isThemeSaleLeft());
}

void OfferHooks::SetAndEnableOfferButton() {
    if ((offers().isOfferAvailable || offers().isOfferCountDownStarted) && isOrdinaryMap()) setShown(offerButton, true);
}

// Requests the popup while both counts are below their limits: with a limit of 3 showings, counts
// 0 to 2 pass and 3 does not. It also gives way when a booster screen or an episode unlock is
// pending.
void OfferHooks::DisplayOfferPopup() {
    const OfferController& offer = offers();
    if (offer.isOfferAvailable && offer.CurrentOfferShowCount < offer.MaxOfferPopupShowCount &&
        offer.CurrentPurchaseCount < offer.MaxOfferPurchaseCount && !EpisodeData._callBoostScreen &&
        !EpisodeData._unlockEpisode)
        request(offerPopup, PopupPriority::Sale, [](Object& popup) { fromMap(popup, false); });
}

// Answers the start of the countdown, not a press; presses go to OnOfferClickEvent.
void OfferHooks::OnOfferClick() {
    if (!isMapOnTop()) return;
    if (offers().isOfferCountDownStarted)
        request(countdownPopup, PopupPriority::Sale);
    else
        DisplayOfferPopup();
}

// A press passes by the queue and the limit on showings.
void OfferHooks::OnOfferClickEvent() {
    if (!isMapOnTop()) return;
    // The countdown is asked first, so it wins when both flags are set.
    if (offers().isOfferCountDownStarted) {
        if (const auto popup = windows().open<PreviousOfferScreen>(countdownPopup)) popup->isPopupClicked = true;
    } else if (offers().isOfferAvailable) {
        if (const Ref<Object> popup = windows().open(offerPopup)) fromMap(*popup, true);
    }
}

void OfferHooks::OnSaleClick() {
    // The connection is tested before the sale, so without one the button stays even if the sale
    // is over. With one, a press after the end just hides the button.
    if (!isInternetAvailable())
        showNoConnection();
    else if (isThemeSaleLeft())
        windows().open("Prefabs/Popups/p_Sale_super");
    else
        setShown("btn-Sale", false);
}

// The popup is drawn only when no window is open; otherwise this showing is skipped, not queued
// for later.
void OfferHooks::displaySale() {
    if (windows().empty()) request(drawThemeSalePopup(), PopupPriority::Sale);
}

}  // namespace puffmere
