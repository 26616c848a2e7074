// Signing in and out through the screens' own buttons, with the social service of this machine.
#include "core/window_stack.h"
#include "engine/core/paths.h"
#include "engine/scene/object.h"
#include "locale/locale_manager.h"
#include "map/friends_on_map.h"
#include "platform/embedded_cloud.h"
#include "platform/local_device.h"
#include "social/facebook_helper.h"
#include "support/game.h"
#include "support/remote_cloud.h"

namespace puffmere {
namespace {

// The sign-in sheet of this machine's service is up: the player types a name, if any, and signs in.
void signInAs(std::string_view typed) {
    drive("wait 1");
    ASSERT_EQ(drive("state")["popups"].back(), "p_LocalSignIn") << drive("state").dump();
    if (!typed.empty()) drive(fmt::format("tap field-name\ntype {}", typed));
    tapButton("btn-signin");
    drive("wait 4");
}

TEST(SocialLogin, TheMapAndTheSettingsEachSignInThroughTheServiceInUse) {
    drive("pref GDPRComply int 1\nprogress 20\nwait 3");
    tapButton("btn-saveProgress");
    EXPECT_TRUE(Object::findActive("P_SaveYourProgress/PopupBox/background/btn-facebook"));
    EXPECT_FALSE(Object::findActive("btn-apple")) << "no sign-in that this platform lacks";
    drive("close\nwait 1");
    tapButton("btn-play");
    drive("wait 4\nepisode normal\nwait 1");

    struct Route {
        const char* from;
        std::vector<const char*> taps;
        const char* typed;
    };
    const Route routes[] = {
        {"the map's messages", {"btn-messages", "btn_fbLogin"}, "Ann"},
        // The sheet offers the player who signed in on this device before.
        {"the settings", {"btn-slider", "btn-settings", "btn-facebooksettings"}, ""},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.from);
        for (const char* button : route.taps) tapButton(button);
        signInAs(route.typed);
        const Json state = drive("social state");
        EXPECT_TRUE(state["loggedIn"]) << state.dump();
        EXPECT_EQ(state["me"]["name"], "Ann");
        EXPECT_TRUE(drive("state")["errors"] == 0);
        drive("close\nwait 1\nclose\nwait 1\nlogout\nwait 1");
        EXPECT_FALSE(drive("social state")["loggedIn"]);
    }
}

// A player who has signed in is told that the progress is kept, under the name that they signed in with, and is not
// asked to sign in again. With the cloud on this computer, the prompt promises no other device.
TEST(SocialLogin, TheSaveProgressPromptTellsASignedInPlayerThatTheProgressIsKept) {
    constexpr const char* message = "P_SaveYourProgress/PopupBox/background/txt-main-msg";
    drive("pref GDPRComply int 1\nprogress 20\nwait 3\nlogin 1001 Ann\nwait 3");
    tapButton("btn-saveProgress");
    drive("wait 1");
    EXPECT_FALSE(Object::findActive("P_SaveYourProgress/PopupBox/background/btn-facebook"));
    EXPECT_EQ(textOf(message),
              "You are signed in as Ann. Your levels are kept safe in the game's cloud on this computer.");
    drive("close\nwait 1\nlogout\nwait 1");
    tapButton("btn-saveProgress");
    drive("wait 1");
    EXPECT_TRUE(Object::findActive("P_SaveYourProgress/PopupBox/background/btn-facebook")) << "signed out, asked again";
    EXPECT_EQ(textOf(message), "Sign in to keep your levels safe in the game's cloud on this computer.");
}

// A studio's own cloud reaches the player's other devices, and the prompt says so. Nothing is asked of it here, so
// its addresses need not answer.
TEST(SocialLogin, TheSaveProgressPromptPromisesOtherDevicesWithARemoteCloudAlone) {
    const TemporaryFolder data;
    writeRemoteCloudSettings(data.path());
    const std::vector<Json> answers = driveProgram(data.path(), "wait 3\npopup P_SaveYourProgress\nwait 1\nui\n");
    EXPECT_THAT(shownTexts(answers.at(3)),
                testing::HasSubstr("Sign in to keep your levels safe and carry on from any"));
}

// With no life left, the popup's ask-friends button leads to the sheet first, which takes the player's touches.
// The connect prompt promises its coins only to a player who has never logged in on the device; without the promise its
// button stands a little lower and shows no coin.
TEST(SocialLogin, TheConnectPromptPromisesCoinsOnlyBeforeTheFirstLogin) {
    bootGame();
    for (const auto& [firstLogin, promised, buttonHeight] : {std::tuple{0, true, -190.f}, {1, false, -200.f}}) {
        drive(fmt::format("pref FBFirstLogin int {}\npopup p_FB_Login\nwait 1", firstLogin));
        EXPECT_EQ(isShown("txt-main-msg-3"), promised) << firstLogin;
        EXPECT_EQ(isShown("btn_fbLogin/Coins"), promised) << firstLogin;
        EXPECT_FLOAT_EQ(Object::findActive("p_FB_Login/PopupBox/background/btn_fbLogin")->position.y, buttonHeight);
        drive("close\nwait 1");
    }
}

TEST(SocialLogin, TheNoLivesPopupsAskFriendsSignsInThroughTheSheet) {
    drive("pref GDPRComply int 1\nprogress 20\nwait 3");
    tapButton("btn-play");
    drive("wait 4\nepisode normal\nwait 1\nlives 0\nwait 1");
    tapButton("Level-20");
    drive("wait 1");
    ASSERT_THAT(std::string(drive("state")["popups"].back()), testing::StartsWith("p_NoLifeLeft"))
        << drive("state").dump();
    tapButton("btn-fbaskfriend");
    signInAs("Ann");
    EXPECT_TRUE(drive("social state")["loggedIn"]);
    EXPECT_NE(drive("state")["popups"].back(), "p_LocalSignIn");

    // Signed in, the button opens the list of friends to ask, which without friends is closed again.
    tapButton("btn-fbaskfriend");
    drive("wait 2");
    ASSERT_EQ(drive("state")["popups"].back(), "p_FBAskLife") << drive("state").dump();
    tapButton("p_FBAskLife/PopupBox/background/btn-close");
    drive("wait 1");
    EXPECT_FALSE(Object::findActive("p_FBAskLife")) << drive("state").dump();
}

// The result screen's friends' panel: its connect button, and then the player's own row with the name.
TEST(SocialLogin, TheResultScreensPanelSignsInAndShowsThePlayer) {
    drive("pref GDPRComply int 1\nprogress 6\nwait 3\nlevel 5\nsettle\nautoplay\nsettle\nwait 4");
    ASSERT_TRUE(Object::findActive("LevelComplete")) << drive("state").dump();
    tapButton("btn-connect");
    signInAs("Ann");
    EXPECT_TRUE(drive("social state")["loggedIn"]);
    EXPECT_EQ(textOf("FriendList-Panel/ServerContainer_0/name_txt"), "Ann") << drive("ui").dump();
}

// Confirmed while the network was there, the log-out holds on this device when it has dropped meanwhile.
TEST(SocialLogin, AConfirmedLogOutHoldsOnTheDeviceWhenTheNetworkHasDropped) {
    drive("login 1001 Ann\nlogout");
    driveProgram(engine::dataFolder() / "bob", "login 1002 Bob\nsocial friend 1001 Ann",
                 "--cloud-dir " + cloudFolder().string());
    drive("pref GDPRComply int 1\nprogress 20\nwait 2\nlogin 1001 Ann\nwait 2");
    tapButton("btn-play");
    drive("wait 4\nepisode normal\nwait 1");
    for (const char* button : {"btn-slider", "btn-settings", "btn-facebooksettings"}) tapButton(button);
    ASSERT_EQ(drive("state")["popups"].back(), "p_LogoutWarningFB") << drive("state").dump();

    DevicePort::local().reachable = false;
    tapButton("btn-disconnect");
    drive("wait 1");
    DevicePort::local().reachable = true;
    drive("wait 1");
    const Json state = drive("social state");
    EXPECT_FALSE(state["loggedIn"]) << state.dump();
    EXPECT_TRUE(state["friends"].empty());
    EXPECT_EQ(textOf("btn-facebooksettings/Label"), GetLocaleString("btn_txt_connect")) << "the settings offer a login";
    EXPECT_FALSE(Object::findActive("FBLevelFRImg_1_1002")) << "and Bob has left the map";
    drive("close\nwait 1");
    tapButton("Level-20");
    EXPECT_EQ(drive("state")["popups"].back(), "Loading_indicator_boost") << "the guest plays on";
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// With this machine's service, a share from the result screen says plainly that nothing went anywhere.
TEST(SocialLogin, AShareThroughThisMachinesServiceSaysThatNothingWasPosted) {
    drive(
        "pref GDPRComply int 1\nprogress 6\nwait 2\nlogin 1001 Ann\nwait 3\nlevel 5\nsettle\nautoplay\nsettle\nwait 4");
    ASSERT_TRUE(Object::findActive("LevelComplete")) << drive("state").dump();
    tapButton("btn-FBShare");
    drive("wait 2");
    EXPECT_EQ(drive("state")["popups"].back(), "p_CommonPopup");
    EXPECT_EQ(textOf("p_CommonPopup/PopupBox/background/txt-main-msg"), GetLocaleString("txt_nothingPosted"));
}

}  // namespace
}  // namespace puffmere
