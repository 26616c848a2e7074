// The title screen.
#include "app/account.h"
#include "app/service_start.h"
#include "core/constants.h"
#include "core/game_editor.h"
#include "core/lives.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/screen_stack.h"
#include "core/wallet.h"
#include "editor/copy_levels.h"
#include "layout/orientation_detector.h"
#include "locale/locale_manager.h"
#include "services/analytics.h"
#include "services/session_manager.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

// Reads 0 until setUpRegion has run for the first time.
const IntPref firstLaunch_Regional{"firstLaunch_Regional"};
// Reads 0 until the play button has been pressed for the first time.
const IntPref GameLaunchedFirstTime{"GameLaunchedFirstTime"};

constexpr std::string_view PlayButtonSound = "PlayButtonSound";
// New players are left in peace for a few sessions.
constexpr int firstSessionWithConnectButton = 5;

// ShowFacebookBtn is the one place that settles the login row, and is run again whenever the
// services start or a login is answered. The play button runs a routine that brings up the next
// screen and then removes this one.
class MainScreen : public Panel {
public:
    static void OnFbInviteFriends() { touchGate().DisableTouchForDelay(); }

private:
    void onCreate() override {
        onPress("btn-play", [this] { start(OnPlayButtonPressed()); }, {.sound = PlayButtonSound});
        onPress("btn-connect", OnFBLogin);
        onPress("btn-saveProgress", openSaveYourProgress);
        onClick("btn-friends", OnFbFriends);
        listenWhileLive(OnServicesStarted, [this] { ShowFacebookBtn(); });
        listenWhileLive(FacebookHelper::OnFBLoginResponse, [this] { ShowFacebookBtn(); });
    }

    void onEnable() override {
        analytics().LogScreenName(ScreenName::main_screen);
        GameEditor::isReturnedToEpisode = false;
        // Without consent nothing is scheduled here; the row is then refreshed by
        // OnServicesStarted once the player has agreed.
        if (!GameEditor::withCreator && prefs::GDPRComply.get() == 1) after(0.25f, [this] { ShowFacebookBtn(); });
        if (Constants::isDebugBuild) windows().SpawnPrefabFromResources("LanguageChangeHandler");
    }

    void onStart() override {
        wallet().UpdateGameCurrencyFromConstans();
        // Looks for the key itself, not its value. Agreeing in the popup writes it, and from then
        // on the popup stays away.
        if (!prefs::GDPRComply.exists()) windows().open("Prefabs/Popups/Personalize");
        sounds().ChangeBGSound(false);
        setUpRegion();
        // -1 stands for not yet decided. It is settled once, as 1 for a player still at level 1
        // and 0 for one further on, and later progress does not alter it here.
        if (prefs::newUser.get() == -1) prefs::newUser.set(profile().LastUnlockedLevel == 1);
        editor::CopyLevels::addTo(object());
    }

    void setUpRegion() {
        // Read before the preference is set below, because the note further down still needs the
        // old answer.
        const bool firstStart = firstLaunch_Regional.get() == 0;
        if (firstStart) {
            localeManager().followSystemLanguage();
            firstLaunch_Regional.set(1);
        } else {
            setText("txt-connect", "txt_fbprogress");
        }
        setShown("txt-loginNote", !firstStart);
        OrientationDetector::DoAllowLandscapeOrientation = true;
        orientation().CheckDefaultOrientation();
    }

    void ShowFacebookBtn() {
        // Only ever hides the coins; nothing here brings them back, as the reward is given once.
        if (FBFirstLogin.get() == 1) setShown("btn_image/Coins", false);
        const bool loggedIn = FacebookHelper::Instance().isUserLoggedIn();
        setShown("btn-friends", loggedIn);
        setText("txt-loginNote/Text", FacebookHelper::reachesAccount() ? "txt_loginNote" : "txt_loginNoteHere");

        const bool offered = market().ISFACEBOOKAVAILABLE && !loggedIn;
        // Returns without touching the note and the button, so they stay as they were. A count of
        // 4 sessions returns here and 5 goes on, given a connection. A logged-in player is not
        // "offered", so this test is passed over and both are hidden below.
        if (offered && (!isInternetAvailable() || prefs::sessionsToSkipFBBtn.get() < firstSessionWithConnectButton))
            return;
        setShown("txt-loginNote", offered);
        setShown("btn-connect", offered);
    }

    Routine OnPlayButtonPressed() {
        // The old value has to be read before the next line overwrites it.
        const bool firstPress = GameLaunchedFirstTime.get() == 0;
        GameLaunchedFirstTime.set(1);
        // The first press alone is not enough: a player with level 7 unlocked goes to the map even
        // if this preference still reads 0.
        if (firstPress && profile().LastUnlockedLevel == 1 && !GameEditor::withCreator)
            co_await inlined(goToFirstLevel());
        else
            co_await inlined(goToMap());
        // Reached only when the awaited routine has finished, so the title stays until the next
        // screen has been pushed.
        screens().DespawnUIScreen(object());
    }

    // The map goes on the stack unseen, as the screen that the level returns to.
    Routine goToFirstLevel() {
        touchGate().DisableTouchForDelay();
        // Set before the level screen is spawned, so the number is there when that screen comes
        // up.
        session().LevelNo = 1;
        // A player with less than a full slot still enters the first level, and nothing is
        // deducted.
        if (lives().Energy() >= Lives::EnergyDecuctionSlot) lives().DeductEnergy();
        screens().PushScreen(screenNames::map);
        screens().SpawnUIScreen(screenNames::level);
        screens().PushScreen(screenNames::level);
        co_await seconds(0.3f);
    }

    // The two waits add up to one second, which is less than the 2 given to the loading screen and
    // to the touch gate, so both outlast the change of screens.
    Routine goToMap() {
        screens().ShowLoadingScreen(2);
        touchGate().DisableTouchForDelay(2);
        co_await seconds(0.5f);
        // There may be no map yet, as on the first visit.
        if (controller().map) controller().map->setCallBoostScreen(false);
        screens().SpawnUIScreen(screenNames::map);
        screens().PushScreen(screenNames::map);
        co_await seconds(0.5f);
    }

    static void OnFbFriends() {
        // The connection is tested first, so a player who is offline gets the message whether
        // logged in or not.
        if (!isInternetAvailable())
            showNoConnection();
        else if (FacebookHelper::Instance().isUserLoggedIn())
            windows().open("Prefabs/Popups/p_FBSendLife");
        else
            OnFBLogin();
    }
};
REGISTER_COMPONENT(MainScreen);

}  // namespace
}  // namespace puffmere
