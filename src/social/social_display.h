// What the social model asks of the screens: the popups around a login, and the local service's sign-in sheet.
// The screens install it; until they do, a login shows nothing and the sheet answers as the device last signed in.
#pragma once

#include <functional>
#include <optional>

#include "platform/social_client.h"

namespace puffmere {

class SocialDisplay {
public:
    virtual ~SocialDisplay() = default;

    // While the login is open.
    virtual void ConnectingDialogue() = 0;
    // Once it has been answered.
    virtual void LoginStatusDialogue(bool loggedIn, int errorCode) = 0;
    // The code of a device login and the page where it goes; nothing once the login has ended.
    virtual void deviceCode(std::optional<std::pair<std::string, std::string>> codeAndPage) = 0;
    // Asks who signs in on this machine; nothing when the player declines.
    virtual void signInSheet(std::optional<SocialAccount> kept,
                             std::function<void(std::optional<SocialAccount>)> answer) = 0;
};

void installSocialDisplay(SocialDisplay* display);
SocialDisplay* socialDisplay();

}  // namespace puffmere
