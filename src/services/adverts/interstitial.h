// The full-screen advert that may follow a level's result. A result screen asks when it opens, and shows it on closing.
#pragma once

#include "core/singleton.h"
#include "services/adverts/ad_slot.h"

namespace puffmere {

class AdMobController_Interstitial : public Singleton<AdMobController_Interstitial> {
public:
    void Init();

    // A fixed level is one of the few early ones that have an advert whatever the level gate and the rhythm say.
    bool CheckIfIAdsToBeServed(bool forFixLevels) const;
    // When all that is missing is the advert itself, this also sends for one.
    bool IsAdAvailable(bool forFixLevels = false);
    // False when there is none to show.
    bool ShowInterstitial();
    // Keeps an eye on a load until it has ended, and follows a failed one with another. Nothing starts it yet.
    void CheckVideoFailed();

private:
    void RequestInterstitial();
    void onNotice(AdNotice notice);

    AdSlot slot_{*this, AdFormat::Interstitial, "interstitial", 2, [this] { RequestInterstitial(); }};
    bool isinterstitialfailed = false;
};

inline AdMobController_Interstitial& interstitial() { return AdMobController_Interstitial::Instance(); }

}  // namespace puffmere
