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
    // Online, started and logged in.
    std::function<bool()> isUserLoggedIn = [] { return false; };
    // The network's id of the player: the guest's until somebody has logged in on this device.
    std::function<std::string()> meId = [] { return std::string(guestId); };
    std::function<std::string()> meName = [] { return std::string(); };
    // At launch: a player who consented in an earlier run starts the service.
    std::function<void()> startAtLaunch = [] {};
    // Starts the service unless it has started.
    std::function<void()> start = [] {};
    // The player's own levels and scores, into the friends' lists, once the cloud has settled them.
    std::function<void()> fillUserLocalLevels = [] {};
};
SocialSide& socialSide();

}  // namespace puffmere
