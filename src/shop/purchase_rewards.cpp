/*
 * Grants what a bought or restored product holds, then logs, saves and announces it.
 * UpdateInappInAWS() runs the whole sequence and calls ProcessInAppRewards() first, so listeners
 * to the purchase event find the rewards in place. Rewards are told apart by their type text, and
 * a type that grant() does not know is passed over. Messages are collected during the grant and
 * shown after the save.
 */
#include "shop/purchase_rewards.h"

#include "app/core/arithmetic.h"
#include "app/core/constants.h"
#include "app/core/date_time.h"
#include "app/core/game_controller.h"
#include "app/core/lives.h"
#include "app/core/messages.h"
#include "app/core/parse.h"
#include "app/core/player_state.h"
#include "app/core/preference_keys.h"
#include "app/core/screen_roles.h"
#include "app/core/wallet.h"
#include "events/offers.h"
#include "save/game_data_manager.h"
#include "services/remote_config.h"
#include "shop/in_app_data_manager.h"

namespace puffmere {
namespace {

constexpr std::string_view powerPrefix = "power-";
constexpr int infiniteLivesId = 20;

// Stops at the limit of the type instead of overflowing.
void addCoins(int amount) { wallet().setCoins(saturatingAdd(wallet().coins(), amount)); }

void grantPower(int id, int amount) {
    // For this id the amount is in hours: 2 gives 7200 seconds.
    if (id == infiniteLivesId) lives().SetInfiteLife(static_cast<float>(amount) * secondsPerHour);
    if (const auto power = powerWithId(id)) gameData().game.addPower(*power, amount);
}

void fillDragonBar(int balls) {
    if (prefs::dragonBarEnabled.get() != 1) return;
    const float fill = onFireBarFill(GetEpisodeNumberFromLevelNumber(PlayerState::LastUnlockedLevel));
    // Dragon balls lower the stored value, but not below 0: with a fill of 0.2, three balls take
    // 1.0 to 0.4, and 0.5 to 0.
    prefs::dragonBar.set(std::max(0.0f, prefs::dragonBar.get() - fill * static_cast<float>(balls)));
}

// Returns the type of success message for a reward that has one of its own.
std::optional<std::string> grant(const PurchaseRewards& reward) {
    const std::string_view type = reward.rewardtype;
    // The id follows the prefix: "power-3" gives 3.
    if (type.starts_with(powerPrefix)) {
        grantPower(TryParseInt(type.substr(powerPrefix.size())), reward.rewardvalue);
    } else if (type == "coins") {
        addCoins(reward.rewardvalue);
        // Counts bought coins only; those that come with RemoveAds are not added to it.
        prefs::PurcahseedCoinStatus.add(reward.rewardvalue);
    } else if (type == "dragonball") {
        fillDragonBar(reward.rewardvalue);
    } else if (type == "time") {
        // A switch, not a count: a second purchase leaves it at 1.
        gameData().game.setGameDataField(GameField::ExtraTimeInApp, 1);
        return "time";
    } else if (type == "balloons") {
        gameData().game.setGameDataField(GameField::DoubleBalloonsInApp, 1);
        return "balloon";
    } else if (type == "RemoveAds") {
        prefs::IfRemovedAds.set(1);
        addCoins(remoteConfig().remove_ads_coin_value);
        return "RemoveAds";
    }
    return std::nullopt;
}

}  // namespace

void UpdateInappInAWS(const SkuData& product, bool isRestored) {
    ProcessInAppRewards(product, isRestored);
    InAppDataManager& store = InAppDataManager::Instance();
    store.CallPurchaseCompleteEvent(product.sku);
    store.CalledFromAwake = false;
    StartupOfferController::Instance().isStartupOfferAvailable = false;
    prefs::InAppPurchasedDay.set(generalDateTimeText(utcNow()));
    // The purchase day was set after the save in ProcessInAppRewards(), so it needs this one.
    preferences().save();
}

void ProcessInAppRewards(const SkuData& product, bool isRestored) {
    PurchaseLog& log = gameData().purchases;
    std::vector<std::string> messages;
    for (const PurchaseRewards& reward : product.purchaserewardsdata) {
        if (auto message = grant(reward)) messages.push_back(std::move(*message));
    }
    if (product.sku.find("spuseroffer") != std::string::npos) OfferController::Instance().UpdateOfferPurchaseCount();
    if (!isRestored || !log.contains(product.sku)) {
        log.CreatePurchaseDetailsNode(product.sku, product.baseprice, PlayerState::Coins, reasonStorePurchase);
    }
    // What was paid for is safe before anything is shown.
    preferences().save();

    if (const Ref<LevelScreen> level = controller().level) {
        level->UpdatePowerCount();
        level->UpdateDragonBar();
    }
    if (messages.empty()) ShowInappMessage("coin", TryParseInt(product.rewardtext));
    // A restore shows none of the collected messages, but the coin message above still appears
    // when there were none.
    if (isRestored) return;
    for (const std::string& message : messages) ShowInappMessage(message, 0);
}

float GetBasePriceFromSku(std::string_view sku) {
    const SkuData* product = InAppDataManager::Instance().GetSkuDataForKey(sku);
    // An unknown sku has no price to read, so the default price is the fallback.
    return TryParseFloat(product ? product->baseprice : "", PurchaseLog::defaultPrice);
}

}  // namespace puffmere
