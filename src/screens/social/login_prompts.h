// The prompts in front of the social login: connect, ask again for the friend list, and the log-out confirmations.
#pragma once

#include "core/popup.h"

namespace puffmere {

// A log-out confirmation: the social one logs out, its twin for the other sign-in only says that it was confirmed.
class LogoutWarning : public Popup {
protected:
    void onCreate() override;
    virtual void OnDisconnect() = 0;
};

class s_LogoutWarningFB : public LogoutWarning {
public:
    // After a confirmed log-out, once the player is a guest.
    static inline Event<> OnFBLogout;

private:
    void OnDisconnect() override;
};

class s_LogoutWarningApple : public LogoutWarning {
public:
    static inline Event<> OnAppleLogout;

private:
    void OnDisconnect() override;
};

// The connect prompt, or the connection message while offline.
void openLoginPrompt();

}  // namespace puffmere
