// The coin shop. When it closes, it reopens the popup that sent the player there.
#pragma once

#include <optional>

#include "core/popup.h"
#include "core/powers.h"

namespace puffmere {

enum class AdPlacement;

class s_ShopScreen : public Popup {
public:
    static constexpr std::string_view templatePath = "Prefabs/Popups/ShopScreen";

    // The name of the popup or button that opened it.
    std::string LastOpenedScreen;
    // The power whose packs the player could not afford.
    std::optional<GameRewardType> lastPowerPurchaseId;

    static void open(std::string opener, std::optional<GameRewardType> power = std::nullopt);

    void disableRemoveAdsBtn() const;
    static void AfterSpawnShopscreenShowSingleDaySale();

private:
    enum class Tab { Coins, Disco };

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    void SetShopData();
    void wireTab(std::string_view button, Tab tab);
    void ChangeTab(Tab tab);
    void showOfferPanel() const;
    Routine showSales();
    static void OnVideo();
    static void payForVideo(AdPlacement placement);
    void reopenOpener() const;

    Tab CurrentTab = Tab::Coins;
};

}  // namespace puffmere
