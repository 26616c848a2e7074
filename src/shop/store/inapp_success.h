// The thanks for a purchase or a video: a present opens, and coins fly to the balance or a feature rises out of it.
#pragma once

#include "core/messages.h"

namespace puffmere {

class InappSuccess : public PurchasePopup {
public:
    static constexpr std::string_view templatePath = "Prefabs/Popups/p_inappSuccess";

    // The type is "coin", "Video", "ThemeSpecial", "balloon", "time" or "RemoveAds".
    void showPurchase(std::string_view InappType, int coins) override;
    // The popup that it has opened over closes with it, being the one that made the sale, unless this is called.
    void sparePopupBeneath() { beneath_ = nullptr; }

    bool ignoresBack() const override { return !finished_; }

private:
    struct Show;

    void onCreate() override;
    void onDisable() override;

    Routine StartCoinAnimation(Show show);
    Routine sendCoins();
    Routine OnAnimationComplete(Ref<Object> coin);
    void sendBadges() const;
    void raise(std::string_view container) const;
    void showBalance(int balance) const;

    Ref<Object> beneath_;
    // What the purchase added, and the balance shown: the one before it, growing as the coins land.
    int CoinToAdd = 0;
    int CoinValue = 0;
    // The coins that have landed.
    int count = 0;
    bool finished_ = false;
};

}  // namespace puffmere
