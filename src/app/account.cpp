#include "app/account.h"

#include "core/messages.h"
#include "locale/locale_text.h"
#include "platform/cloud_settings.h"
#include "screens/social/login_prompts.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

// The ways of signing in that this platform has: the social service in use, named for what it is. The other
// sign-in is not offered where the platform has none.
class s_SaveYourProgress : public Popup {
    void onCreate() override {
        closeOn("btn-close", {.delay = 0.5f});
        onPress("btn-facebook", [this] {
            close();
            OnFBLogin();
        });
        setShown("btn-apple", false);
        if (!FacebookHelper::reachesAccount()) setText("btn-facebook/Label", "txt_signInHere");
        // A cloud on this computer keeps the levels here, where no other device reaches them.
        const bool here = cloudIsOnThisComputer();
        if (here) setText("txt-main-msg", "txt_saveProgressMsgHere");
        // A player who has signed in is told that the progress is kept, rather than asked to sign in.
        const FacebookHelper& social = FacebookHelper::Instance();
        if (!social.isUserLoggedIn() || social.MeName.empty()) return;
        part<LocaleText>("txt-main-msg")
            .SetLocaleFormattedTextID(here ? "txt_saveProgressSignedInHere" : "txt_saveProgressSignedIn", "###",
                                      social.MeName);
        setShown("btn-facebook", false);
    }
};
REGISTER_COMPONENT(s_SaveYourProgress);

}  // namespace

void OnFBLogin() {
    if (isInternetAvailable())
        FacebookHelper::Instance().Login();
    else
        showFacebookConnectFailed();
}

void openSaveYourProgress() { windows().open("Prefabs/Popups/P_SaveYourProgress"); }

}  // namespace puffmere
