// The player's social login.
#pragma once

#include <string>

#include "app/core/messages.h"
#include "engine/core/run_state.h"

namespace puffmere {

class FacebookHelper {
public:
    static FacebookHelper& Instance() {
        static engine::PerRun<FacebookHelper> instance;
        return *instance;
    }

    // The friends' scores for the current level are to be drawn anew.
    static inline Event<> OnLevelScoreFetched;

    // A login has been answered, or the player has logged out.
    static inline Event<> OnFBLoginResponse;

    using Answer = std::function<void(bool succeeded)>;

    // With the id of a user whose picture has been downloaded.
    static inline Event<const std::string&> OnUserInviteImages;

    struct ServerFriendsData {
        std::string id;
        bool isImageLoaded = false;
        std::string SpritePhoto;
    };
    // The friends who play, and the player.
    std::vector<ServerFriendsData> lstServerFriendData;

    std::string MeId;
    std::string MeName;
    // Where the pictures of shares are.
    std::string FBPost_Image_Path;

    void initFacebook() {}                         // PENDING(social)
    bool isInitialized() const { return false; }   // PENDING(social)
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
