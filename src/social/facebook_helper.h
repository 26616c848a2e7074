// The player's social login.
#pragma once

#include <string>

#include "app/core/messages.h"

namespace puffmere {

class FacebookHelper {
public:
    static FacebookHelper& Instance() {
        static FacebookHelper instance;
        return instance;
    }

    // A login has been answered, or the player has logged out.
    static inline Event<> OnFBLoginResponse;

    std::string MeName;

    void initFacebook() {}                         // PENDING(social)
    void Login() { showFacebookConnectFailed(); }  // PENDING(social)
    bool isUserLoggedIn() const { return false; }  // PENDING(social)
};

}  // namespace puffmere
