/*
 * Puts the social login's questions to the player and hands the answer on: connecting and asking
 * again for permission go to FacebookHelper, and a confirmed log-out is raised as an event. The
 * connect popup can be closed by the answer to its own request or by a login finished elsewhere,
 * and a flag keeps the two apart.
 */
#include "screens/social/login_prompts.h"

#include "core/messages.h"
#include "core/popup.h"
#include "screens/social/social_widgets.h"
#include "services/analytics.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

// Connect, for coins the first time.
class FB_Login : public Popup {
    void onCreate() override {
        onPress("btn_fbLogin", [this] { FBLogin(); }, {.delay = 0.5f});
        closeOn("btn-close", {.delay = 0.5f});
        listenWhileLive(FacebookHelper::OnFBLoginResponse, [this] { HandleOnFBLoginResponse(); });
        setText("txt-main-msg-3", "txt_fbFreeCoins_other_lang", "+15");
        // Once the first login is recorded as 1, the popup still offers to connect but no longer
        // shows the coins.
        if (FBFirstLogin.get() == 1) {
            setShown("txt-main-msg-3", false);
            setShown("btn_fbLogin/Coins", false);
        }
    }

    void onEnable() override {
        analytics().LogScreenName(ScreenName::facebook_connect);
        // Cleared at each showing, so that a press from an earlier one does not make the popup
        // ignore a login finished elsewhere.
        isLoginPressed = false;
    }

    void FBLogin() {
        if (!isInternetAvailable()) return showFacebookConnectFailed();
        isLoginPressed = true;
        FacebookHelper::Instance().Login([self = Ref(this)](bool loggedIn) {
            // The popup may be gone when the answer comes, hence the check of self. A failed login
            // leaves it open for another try.
            if (self) self->loading_.stop();
            if (self && loggedIn) self->close();
        });
    }

    // A login finished elsewhere leaves nothing to prompt for.
    void HandleOnFBLoginResponse() {
        // A login begun by this popup's own button is left to the callback in FBLogin, which
        // closes it.
        if (FacebookHelper::Instance().isUserLoggedIn() && !isLoginPressed) close();
    }

    bool isLoginPressed = false;
    SocialLoading loading_;
};
REGISTER_COMPONENT(FB_Login);

class s_facebookpermission : public Popup {
    void onCreate() override {
        onPress("btn-yes", [this] { CallPermission(); }, {.delay = 0});
        onPress("btn-no", [this] { close(); }, {.delay = 0});
    }
    void CallPermission() {
        FacebookHelper::Instance().ReAuthorized();
        close();
    }
};
REGISTER_COMPONENT(s_facebookpermission);

}  // namespace

// Cancel and close both leave the login as it is; only the disconnect button reaches the
// subclass's OnDisconnect.
void LogoutWarning::onCreate() {
    onPress("btn-disconnect", [this] { OnDisconnect(); }, {.delay = 0.5f});
    closeOn("btn-cancel", {.delay = 0.5f});
    closeOn("btn-close", {.delay = 0.5f});
}

// The log-out comes first, so that those who hear of it see a guest; it holds on this device even offline.
void s_LogoutWarningFB::OnDisconnect() {
    FacebookHelper::Instance().Logout();
    OnFBLogout.raise();
    close();
}
REGISTER_COMPONENT(s_LogoutWarningFB);

void s_LogoutWarningApple::OnDisconnect() {
    OnAppleLogout.raise();
    close();
}
REGISTER_COMPONENT(s_LogoutWarningApple);

void openLoginPrompt() {
    if (!isInternetAvailable()) return showNoConnection();
    windows().open("Prefabs/Popups/p_FB_Login");
}

}  // namespace puffmere
