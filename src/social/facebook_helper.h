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

    using Answer = std::function<void(bool succeeded)>;

    std::string MeName;
    // Where the pictures of shares are.
    std::string FBPost_Image_Path;

    void initFacebook() {}                         // PENDING(social)
    bool isUserLoggedIn() const { return false; }  // PENDING(social)

    void Login(const Answer& done = {}) {  // PENDING(social)
        showFacebookConnectFailed();
        if (done) done(false);
    }
    void PostMessageDialog(std::string_view /*link*/, std::string_view /*linkName*/, std::string_view /*picture*/,
                           std::string_view /*message*/, const Answer& done) {  // PENDING(social)
        done(false);
    }
};

}  // namespace puffmere
