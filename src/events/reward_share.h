// Telling friends about a reward: logs in if need be, then opens the share dialog, with a spinner meanwhile.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// Add it to the popup that offers the share.
class RewardShare : public Component {
public:
    Event<> shared;
    // Seconds until the dialog opens.
    float delayWhenLoggedIn = 0.5f;
    float delayAfterLogin = 0.1f;
    // When set, a share without a connection says so in the common message under this title, with the usual text;
    // otherwise the social network's own notice opens.
    std::string_view offlineTitle;

    void share(std::string linkName, std::string message);

private:
    void postIn(float seconds);
    void SetPostImage();
    void StartThresholdTimer();
    void stopWaiting();

    std::string linkName_;
    std::string message_;
    Ref<Object> LoadingBar;
};

}  // namespace puffmere
