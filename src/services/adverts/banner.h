// The banner advert at the bottom of a portrait screen. After every change of screen it decides whether it may be seen,
// and has the map or the level make room for it.
#pragma once

#include "core/singleton.h"
#include "services/adverts/ad_slot.h"

namespace puffmere {

// How much of the bottom of a portrait screen the banner covers.
inline constexpr float portraitBannerHeight = 92;

// Only recorded: the banner is always at the bottom.
enum class BannerPlace { Bottom = 0, Top = 1, Custom = 2 };

class AdMobController_Banner : public Singleton<AdMobController_Banner> {
public:
    // A banner has loaded, or is being shown.
    static inline Event<> OnAdBannerShowing;

    bool isBannerDownloaded = false;
    bool isBannerShowing = false;
    // Only such a screen has room for a banner inside a level.
    bool isExtraTallDevice = false;
    // The booster screen sets this while its help is open.
    bool HideBannerOnHelp = false;
    BannerPlace currentBaneerPlace = BannerPlace::Bottom;

    void Init();
    void RequestBanner();
    // The map's call takes effect a second later.
    void ShowBanner(BannerPlace place = BannerPlace::Bottom, bool FromEpisode = false);
    void HideBanner();

    static bool removeAds();
    // Ends banners and interstitials for good.
    void callRemoveAds();
    static bool GetExtraTallDevice();

protected:
    void onCreate() override;

private:
    void EnableAdMob();
    void onNotice(AdNotice notice);
    void onRemoteConfigDownloaded();
    void showNow(BannerPlace place);
    void dropBanner();

    // Without a name, the decision is about whatever is on top when it is made.
    void decideSoon(std::string screen = {});
    Routine changeAdStatus(std::string screen);
    bool isHiddenOn(std::string_view screen) const;

    AdSlot slot_{*this, AdFormat::Banner, "banner", 2, [this] { RequestBanner(); }};
    bool initializeBannerAds = false;
    bool isBannerRequested = false;
};

inline AdMobController_Banner& banner() { return AdMobController_Banner::Instance(); }

}  // namespace puffmere
