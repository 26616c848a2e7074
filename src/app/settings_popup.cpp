// The player's switches and account actions. The map opens it from "Prefabs/Popups/Settings_Common".
#include "app/account.h"
#include "backend/data_base_manager.h"
#include "core/audio_buttons.h"
#include "core/constants.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/profile.h"
#include "engine/core/version.h"
#include "engine/ui/button.h"
#include "locale/locale_manager.h"
#include "platform/device.h"
#include "screens/social/login_prompts.h"
#include "services/analytics.h"
#include "shop/store/in_app_data_manager.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

// Anything but 0 shows the mark on the restore button.
const IntPref restored_items{"restored_items"};
// Despite its name, anything but 0 stops the posts that tell friends they were passed.
const IntPref AllowBrag{"AllowBrag"};

// The number of taps on the title that opens the coin status, each within titleTapPause seconds of
// the one before.
constexpr int titleTapsForCoinStatus = 3;
constexpr float titleTapPause = 1.5f;

// The rows and the footer are worked out anew from the current state each time, so showRows and
// showFooter can be called at any moment and in either order. The listeners only have to call
// them.
class SettingsPopup : public Popup {
public:
    // The other sign-in has no button on this platform; its confirmation is there for one that has.
    void OnAppleLogoutButton() { openAndLock("Prefabs/Popups/p_LogoutWarningApple"); }

private:
    void onCreate() override {
        wireAudioButtons(*this);
        closeOn("btn-close", {.delay = 0.5f});
        onPress("btn-restoreinapp", OnRestoreClick, {.delay = 0.5f});
        onPress("btn-facebooksettings", OnFacebookClick, {.delay = 0.5f});
        onPress("btn-support", SupportClick, {.delay = 0.4f});
        onPress("btn-rate", OpenApplicationReviewPage, {.delay = 0.4f});
        onPress("btn-saveProgress", openSaveYourProgress);
        onPress("txt-uniqueid", OnCopyClipBoardPressed, {.delay = 0});
        // Flips between 0 and 1, and any other stored value goes to 0. The preference is the
        // reverse of the switch, which showRows sets to on for 0.
        onClick("btn-brag", [] { AllowBrag.set(AllowBrag.get() == 0); });
        onClick("img-TitleBox", [this] { OnTitleClick(); });
        listenWhileLive(FacebookHelper::OnFBLoginResponse, [this] { showRows(); });
        listenWhileLive(s_LogoutWarningFB::OnFBLogout, [this] {
            setShown("FBtextContainer", false);
            showRows();
        });
        // The footer is put together as finished strings from translated words, so it must be
        // built again when the language changes.
        listenWhileLive(localeManager().OnLocaleChangedEvent, [this](Locales) { showFooter(); });
    }

    void onEnable() override {
        analytics().LogScreenName(ScreenName::settings);
        showRows();
        showFooter();
    }

    void showRows() {
        const bool available = market().ISFACEBOOKAVAILABLE;
        const bool loggedIn = FacebookHelper::Instance().isUserLoggedIn();
        setShown("Facebook-Panel", available);
        setText("btn-facebooksettings/Label", loggedIn ? "txt_logout" : "btn_txt_connect");
        // The text is for players who are logged out and have not yet had their first login; after
        // that it stays hidden even when they log out.
        setShown("FBtextContainer", !loggedIn && FBFirstLogin.get() != 1);
        setText("FBtextContainer", FacebookHelper::reachesAccount() ? "txt_loginNote" : "txt_loginNoteHere");
        setShown("btn-brag", loggedIn);
        part<Toggle>("btn-brag").setOn(AllowBrag.get() == 0);
        setShown("btn-restoreinapp/img-uncheck", restored_items.get() != 0);
    }

    void showFooter() {
        setString("txt-Version", GetLocaleString("txt_version") + " : " + std::string(appVersion()));
        setString("txt-uniqueid/Text", playerIdText());
        // Without an id the whole row goes, and with it the button that copies the id.
        setShown("txt-uniqueid", !DataBaseManager::GetShortUniqueId().empty());
    }

    // An empty short id wins over everything, even in a debug build, which otherwise shows the
    // full id. For the id "A1B2" English shows "User Id: A1B2" and the other languages "A1B2".
    static std::string playerIdText() {
        const std::string id = DataBaseManager::GetShortUniqueId();
        if (id.empty()) return "";
        if (Constants::isDebugBuild) return profile().UniqueId;
        return localeManager().currentLocale() == Locales::EN ? "User Id: " + id : id;
    }

    // Each tap starts the pause afresh, so only the gap between taps counts. Taps at 0, 1 and 2
    // seconds count 1, 2, 3 and open the popup, though the first is 2 seconds old; a tap at 0 and
    // the next at 2 seconds count 1 and 1.
    void OnTitleClick() {
        if (++TitleTapCount >= titleTapsForCoinStatus) openAndLock("Prefabs/Popups/p_CoinStatus");
        // Without this the timer of an earlier tap would clear the count in the middle of a
        // series.
        cancelCalls("ResetTitleTap");
        after(titleTapPause, [this] { TitleTapCount = 0; }, "ResetTitleTap");
    }

    static void OnRestoreClick() {
        if (isInternetAvailable())
            InAppDataManager::Instance().RestoreInAppData();
        else
            showNoConnection();
    }

    static void OnFacebookClick() {
        // A player who is logged in but offline also takes the other branch, where OnFBLogin
        // answers that it could not connect. Online and logged out, the same call starts the
        // login.
        if (isInternetAvailable() && FacebookHelper::Instance().isUserLoggedIn())
            openAndLock("Prefabs/Popups/p_LogoutWarningFB");
        else
            OnFBLogin();
    }

    static void SupportClick() { windows().open("Prefabs/Popups/SupportScreen"); }

    static void OnCopyClipBoardPressed() {
        // Copies the bare short id, without the English prefix and even in a debug build, where
        // the row shows the full id.
        device().copyText(DataBaseManager::GetShortUniqueId());
        windows().SpawnPrefabFromResources("Prefabs/Popups/CustomToast");
    }

    static void openAndLock(std::string_view path) {
        windows().open(path);
        // Closes the gate behind the new popup, so that a further quick tap does not open it
        // twice.
        touchGate().DisableTouchForDelay();
    }

    int TitleTapCount = 0;
};
REGISTER_COMPONENT(SettingsPopup);

}  // namespace
}  // namespace puffmere
