#include "app/screens/account.h"

#include "app/core/messages.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

// Neither way of signing in is offered through this prompt yet; each answers that it could not connect.
class s_SaveYourProgress : public Popup {
    void onCreate() override {
        closeOn("btn-close", {.delay = 0.5f});
        onPress("btn-facebook", showFacebookConnectFailed);
        onPress("btn-apple", showNoConnection);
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
