// The player's social account, as the folders below the friends' own see it: who the player is, whether logged in,
// and the few things they ask of it. The friends fill it in as the game starts; until then the player is the guest,
// logged out, and nothing is asked.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace puffmere {

// The id of a player who has never logged in on this device.
inline constexpr std::string_view guestId = "1111111";

struct SocialSide {
    using Answer = std::function<void(bool succeeded)>;

    // Online, started and logged in.
    std::function<bool()> isUserLoggedIn = [] { return false; };
    // The network's id of the player: the guest's until somebody has logged in on this device.
    std::function<std::string()> meId = [] { return std::string(guestId); };
    std::function<std::string()> meName = [] { return std::string(); };
    // At launch: a player who consented in an earlier run starts the service.
    std::function<void()> startAtLaunch = [] {};
    // Starts the service unless it has started.
    std::function<void()> start = [] {};
    // Logs in, answering true once the profile has been read.
    std::function<void(Answer)> login = [](const Answer& done) {
        if (done) done(false);
    };
    // Posts a story with the shares' picture of that file name ("ahead_all.png"); true when it was posted.
    std::function<void(std::string_view link, std::string_view linkName, std::string_view picture,
                       std::string_view message, const Answer& done)>
        post = [](std::string_view, std::string_view, std::string_view, std::string_view, const Answer& done) {
            if (done) done(false);
        };
    // The player's own levels and scores, into the friends' lists, once the cloud has settled them.
    std::function<void()> fillUserLocalLevels = [] {};
};
SocialSide& socialSide();

}  // namespace puffmere
