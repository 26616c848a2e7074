// The loading of one advert unit, the same for all of them: a failed load is tried again shortly, five times in a row
// at most.
#pragma once

#include "platform/ad_network.h"
#include "prelude/prelude.h"

namespace puffmere {

class AdSlot {
public:
    static constexpr int mostFailures = 5;

    // Failed loads. When it goes back to 0 is the owner's rule.
    int RequestCount = 0;

    // `request` is the owner's way to ask for an advert, which ends in load() if it sees fit.
    // The unit's name is the one under which the build's settings list its ids.
    AdSlot(Component& owner, AdFormat format, std::string_view unit, float retryDelay, Callback request);

    // Takes the live or the test id, and from now on passes the notices about this format on.
    void EnableAdMob(bool live, std::function<void(AdNotice)> onNotice);
    bool isInitialized() const { return initialized_; }

    bool mayLoad() const;
    void load(AdRequest request = {});
    void requestIn(float seconds);
    bool isLoaded() const { return initialized_ && adNetwork().isLoaded(format_); }

private:
    Component& owner_;
    AdFormat format_;
    std::string_view unit_;
    float retryDelay_;
    Callback request_;
    std::string adUnitId = "unexpected_platform";
    bool initialized_ = false;
};

// Whether real adverts are due: to a live player, and never in a debug build.
bool isLivePlayerOfRelease();

}  // namespace puffmere
