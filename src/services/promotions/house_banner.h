// The studio's own banner with its remove-ads button: the template "Adverts/HouseBanner". Its panel shows only as far
// as the template says so; code never does more than hide it.
#pragma once

#include "core/panel.h"
#include "services/promotions/promoted_games.h"

namespace puffmere {

class StaticBannerAdsController : public Panel {
public:
    // Empty while no screen carries the banner.
    static inline Ref<StaticBannerAdsController> Instance;

    // The games that take part, in the order of their priority.
    std::vector<PromotedGame> _lstBannerAdsData;

    void DisableBannerAd();
    void TemporaryDisableAds();
    // Not over a frozen game, nor over a level's power information.
    void TemporaryEnableAds();

private:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void onEnable() override { followAspect(); }
    void onDisable() override { DisableBannerAd(); }
    void followAspect();
    void OnLocaleChanged();
    void OnRemoveAdClicked();

    PromotedGame currentDisplayedBannerAd;
    // At this width over height, or less, there is no room.
    float DisableBannerAdAspect = 1;
    float oldAspect = 1;
};

}  // namespace puffmere
