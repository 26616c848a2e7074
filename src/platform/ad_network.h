// The advert network's client. It holds one advert of each format, whichever unit it was loaded for.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/event.h"

namespace puffmere {

enum class AdFormat { Video, Interstitial, Banner };

// A load ends in one of the first two. A full-screen advert opens and closes; a video is rewarded in between.
enum class AdNotice { Loaded, FailedToLoad, Opening, Rewarded, Closed, LeavingApplication };

struct AdRequest {
    std::string unitId;
    bool childDirected = false;
    // "yyyy-MM-dd", or empty.
    std::string birthday = {};
    // Of a banner, in screen pixels. Its height is the network's choice.
    int width = 0;
};

// What the network passes on to its partners, each of which is told that the player has consented.
struct MediationOptions {
    std::string userId;
    bool testMode = false;
    bool gdprRequired = true;
    std::string gdprConsent = "1";
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    engine::Event<AdFormat, AdNotice> notified;

    // Nothing when the device will not tell.
    virtual void requestAdvertisingId(std::function<void(std::optional<std::string>)> done) = 0;
    virtual void setMediationOptions(MediationOptions options) = 0;
    virtual void initialize(std::function<void()> done) = 0;

    virtual void load(AdFormat format, AdRequest request) = 0;
    virtual bool isLoaded(AdFormat format) const = 0;
    // This uses a full-screen advert up. A banner stays at the bottom of the screen until it is hidden.
    virtual void show(AdFormat format) = 0;
    virtual void hideBanner() = 0;
    // Drops what is loaded or being loaded.
    virtual void discard(AdFormat format) = 0;
};

AdNetwork& adNetwork();

}  // namespace puffmere
