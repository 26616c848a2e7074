/*
 * Connects the map's standing buttons to what they open and decides which of them are shown.
 * Presses and listeners are wired once at creation, while the theme, inbox and remove-ads buttons
 * are set again whenever the bar is enabled. A track that hides buttons has their earlier
 * visibility noted in `DisabledButtons`, and `restoreButtons` replays it when the normal track
 * returns or the bar is disabled. Layout depends on both the screen's orientation and the special
 * mode, so a change of orientation runs it again.
 */
#include "map/button_bar.h"

#include "core/constants.h"
#include "core/level_track.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/markup.h"
#include "events/theme_sale.h"
#include "layout/orientation_detector.h"
#include "map/episode_screen_manager.h"
#include "save/game_data_manager.h"
#include "services/promotions/spot_ad.h"
#include "shop/screens/shop_screen.h"
#include "shop/store/in_app_data_manager.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

constexpr std::string_view themeButton = "btn-Christmas";
constexpr std::string_view spotAdButton = "btn-spotad";
constexpr std::string_view messagesButton = "btn-messages";
constexpr float readyPoll = 0.5f;

void openIfOnline(std::string_view popup) {
    if (isInternetAvailable())
        windows().open(popup);
    else
        showNoConnection();
}

// The login state is read at the time of the press, so the same button leads to the inbox or to
// the login popup.
void OnFBMessageClick() {
    openIfOnline(FacebookHelper::Instance().isUserLoggedIn() ? "Prefabs/Popups/p_FBMessageBox"
                                                             : "Prefabs/Popups/p_FB_Login");
}

}  // namespace

REGISTER_COMPONENT(EpisodeScreen_Buttons);

void EpisodeScreen_Buttons::configure(const Markup& markup) { markup.read("ButtonsToDisplay", ButtonsToDisplay); }

void EpisodeScreen_Buttons::onCreate() {
    wireShopButton("btn-Coins", "coinTabClick");
    wireShopButton("btn-shop", "shopButtonClick");
    for (const std::string_view button : {"removeAdsBtn/btn-offer", "removeAdsBtnLandScape/btn-offer"})
        onPress(button, [] { openIfOnline("Prefabs/Popups/p_removeAdsPopup"); });
    onPress(messagesButton, OnFBMessageClick);
    onPress("btn-Christmas/btn-offer", [this] { OnChristmasClick(); }, {.delay = 0.5f});
    const auto onSpecialModeExit = [this] {
        // Cleared before the map restarts, so that the new run no longer sees the special episode
        // as open. ChristmasThemeStart does the reverse.
        session().isSpecialEpisodeOpen = false;
        sounds().ChangeBGSound(false);
        map().runStateManager();
    };
    onPress("btn-SpecialExit/btn-offer", onSpecialModeExit, {.delay = 0.5f});

    listenWhileLive(OrientationDetector::OnOrientationChanged, [this](Orientation) { layOut(); });
    listen(InAppDataManager::OnRemoveAdsRestored, [this] { disableRemoveAdsBtn(); });
    listenWhileLive(InAppDataManager::OnPurchaseCompleted,
                    [this](const std::string& sku, bool succeeded) { OnPurchaseCompletedEvent(sku, succeeded); });
}

void EpisodeScreen_Buttons::onEnable() {
    setShown(themeButton, levelWorld().IsSpecialModeEnabled);
    showMessagesButton();
    layOut();
}

// The inbox's button stands once the social service has started, which a slow network may hold back until after the
// map has appeared.
void EpisodeScreen_Buttons::showMessagesButton() {
    if (!market().ISFACEBOOKAVAILABLE) return setShown(messagesButton, false);
    const bool ready = FacebookHelper::Instance().isInitialized();
    setShown(messagesButton, ready);
    // Until the service is ready the button stays hidden, and a routine looks again every half
    // second of real time.
    if (!ready) restart(showMessagesButtonWhenReady(), "showMessagesButtonWhenReady");
}

Routine EpisodeScreen_Buttons::showMessagesButtonWhenReady() {
    while (!FacebookHelper::Instance().isInitialized()) co_await realSeconds(readyPoll);
    // A track that has put the bar's buttons away brings this one back with them.
    if (const auto away = DisabledButtons.find(std::string(messagesButton)); away != DisabledButtons.end())
        away->second = true;
    else
        setShown(messagesButton, true);
}

void EpisodeScreen_Buttons::wireShopButton(std::string_view button, std::string_view origin) {
    // The handler keeps only a view of `origin`, so callers must pass text that outlives the
    // button, as the string literals in onCreate do.
    onPress(button, [origin] { s_ShopScreen::open(std::string(origin)); }, {.delay = 0.5f});
}

void EpisodeScreen_Buttons::layOut() {
    // In landscape the theme's button takes the room at the right, and this one changes sides with it.
    const bool offered = prefs::IfRemovedAds.get() == 0;
    // At most one of the two remove-ads buttons shows. Landscape with the special mode on picks
    // the landscape one, any other combination the usual one, and once the preference is no longer
    // 0 both are hidden.
    const bool moved = isLandscape() && levelWorld().IsSpecialModeEnabled;
    setShown("removeAdsBtn", offered && !moved);
    setShown("removeAdsBtnLandScape", offered && moved);
    SetThemeEventButton();
}

void EpisodeScreen_Buttons::SetThemeEventButton() {
    Object& button = part(themeButton);
    button.child("arrow-P").setActive(!isLandscape());
    button.child("arrow-L").setActive(isLandscape());
    button.child("event").position.x = isLandscape() ? -15 : 0;
    // The parent changes before the sibling index is set, because the index counts among the new
    // parent's children.
    button.setParent(part(isLandscape() ? "rightColumn" : "leftColumn"), Keep::Local);
    button.setSiblingIndex(isLandscape() ? 2 : 1);
}

void EpisodeScreen_Buttons::disableRemoveAdsBtn() {
    setShown("removeAdsBtn", false);
    setShown("removeAdsBtnLandScape", false);
}

// The special track keeps its exit and sale buttons if the markup lists them; the event track
// hides every listed button. Buttons outside the list are not touched.
void EpisodeScreen_Buttons::DisableButtonForTheme(LevelTrack track) {
    for (const std::string& name : ButtonsToDisplay) {
        // Keeps the first note for a name. The map can run this twice on one track, and a second
        // note would record the already changed state as the one to restore.
        DisabledButtons.try_emplace(name, part(name).activeSelf());
        setShown(name, track == LevelTrack::Special && (name == "btn-SpecialExit" || name == "btn-Sale"));
    }
}

void EpisodeScreen_Buttons::restoreButtons() {
    // The notes are emptied as they are taken, so a second call restores nothing and cannot undo
    // later changes.
    for (const auto& [name, shown] : std::exchange(DisabledButtons, {})) setShown(name, shown);
}

void EpisodeScreen_Buttons::EnableButtons() {
    restoreButtons();
    const bool promotes = profile().LastUnlockedLevel > 1;
    // Comes after the restore because it overrides whatever was noted for this button: the advert
    // shows only from the second unlocked level on.
    setShown(spotAdButton, promotes);
    if (promotes) after(0.7f, [this] { part<SpotAd_Static>(spotAdButton).ChangeSpotAd(); });
}

void EpisodeScreen_Buttons::OnChristmasClick() {
    // A player whose newest level equals the limit is still locked out; the next level opens the
    // event.
    if (profile().LastUnlockedLevel <= Constants::SpecialEventUnlockLevels) {
        windows().open("Prefabs/Popups/p_ChristmasLockedpopup");
        return;
    }
    map().ChristmasThemeStart();
    if (prefs::ChristmasPopupShow.get() != 0) return;
    // The introduction comes up at every press until the player has reached special level 2. The
    // press that finds this sets the preference, and is the last to show it.
    if (profile().SpecialModeLastUnlockedLevel >= 2) prefs::ChristmasPopupShow.set(1);
    windows().open("Prefabs/Popups/p_Christmaspopup");
}

void EpisodeScreen_Buttons::OnPurchaseCompletedEvent(const std::string& sku, bool succeeded) {
    if (!succeeded) return ShowInappFailer();
    // Other products change nothing on this bar.
    if (sku == products::removeAds) disableRemoveAdsBtn();
}

void EpisodeScreen_Buttons::OnMoreAppsButtonPressed(Object& button) { press(*this, button, OpenMoreApplicationsPage); }

void EpisodeScreen_Buttons::OnNextButtonPressed(Object& button) {
    press(*this, button, [this] { map().runStateManager(); }, {.delay = 0});
}

void EpisodeScreen_Buttons::OnSendLifeButtonPressed() {
    setShown("Help_BlackBG", true);
    windows().open("Prefabs/Popups/p_FBSendLife", Duplicates::Allow);
}

}  // namespace puffmere
