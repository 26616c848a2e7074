// The store that this build was made for, with its links and its social switches.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace puffmere {

struct Settings;

inline constexpr std::array<std::string_view, 8> currentPlatformStrings{"google", "amazon", "samsung",  "nook",
                                                                        "ios",    "wp8",    "winstore", "facebook"};

struct MarketData {
    std::string FBAPPKEY;
    // The store link that goes into shares and posts.
    std::string FBSTORELINK;
    bool EnableFacebookFriendList = false;
    bool ISFACEBOOKAVAILABLE = true;
    std::string REVIEWURL;
    std::string MOREAPPSURL;
    int CURRENTVERSION = 0;
};

struct Market : MarketData {
    // One of currentPlatformStrings, or empty.
    std::string CurrentMarketPlace;
};

// The market that the settings name. One that they do not describe keeps the defaults.
Market SetMarketLinks(const Settings& settings);

Market& market();

}  // namespace puffmere
