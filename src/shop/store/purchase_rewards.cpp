#include "shop/store/purchase_rewards.h"

#include "backend/coins/coins.h"
#include "core/constants.h"
#include "core/date_time.h"
#include "core/game_controller.h"
#include "core/lists.h"
#include "core/lives.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/wallet.h"
#include "engine/storage/safe_file.h"
#include "events/offers.h"
#include "events/theme_sale.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "services/remote_config.h"
#include "shop/store/in_app_data_manager.h"
#include "shop/store/inapp_success.h"

namespace puffmere {
namespace {

constexpr std::string_view powerPrefix = "power-";
constexpr int infiniteLivesId = 20;

const IntPref AnyInAppDone{"AnyInAppDone"};
// Joined by "|", newest last. Any of them may be delivered again, since a confirmation can get lost.
const StringPref GrantedTransactions{"GrantedTransactions"};

// False for one that was entered before.
bool enterTransaction(const std::string& id) {
    if (id.empty()) return true;
    const std::string granted = GrantedTransactions.get();
    if (contains(split(granted, '|'), id)) return false;
    GrantedTransactions.set(granted.empty() ? id : granted + '|' + id);
    return true;
}

void grantPower(int id, int amount) {
    if (id == infiniteLivesId) lives().SetInfiteLife(static_cast<float>(amount) * secondsPerHour);
    if (const auto power = powerWithId(id)) gameData().game.addPower(*power, amount);
}

void fillDragonBar(int balls) {
    if (prefs::dragonBarEnabled.get() != 1) return;
    const float fill = onFireBarFill(GetEpisodeNumberFromLevelNumber(profile().LastUnlockedLevel));
    prefs::dragonBar.set(std::max(0.0f, prefs::dragonBar.get() - fill * static_cast<float>(balls)));
}

// Returns the type of success message for a reward that has one of its own.
std::optional<std::string> grant(const PurchaseRewards& reward) {
    const std::string_view type = reward.rewardtype;
    if (type.starts_with(powerPrefix)) {
        grantPower(TryParseInt(type.substr(powerPrefix.size())), reward.rewardvalue);
    } else if (type == "coins") {
        wallet().add(reward.rewardvalue);
        prefs::PurcahseedCoinStatus.add(reward.rewardvalue);
    } else if (type == "dragonball") {
        fillDragonBar(reward.rewardvalue);
    } else if (type == "time") {
        gameData().game.setGameDataField(GameField::ExtraTimeInApp, 1);
        return "time";
    } else if (type == "balloons") {
        gameData().game.setGameDataField(GameField::DoubleBalloonsInApp, 1);
        return "balloon";
    } else if (type == "RemoveAds") {
        prefs::IfRemovedAds.set(1);
        // The product brings no coins of its own: these are given beside it, and credited as coins given are.
        wallet().give(remoteConfig().remove_ads_coin_value);
        return "RemoveAds";
    }
    return std::nullopt;
}

// Returns the types of the success messages that are due.
std::vector<std::string> ProcessInAppRewards(const SkuData& product, Arrival arrival) {
    std::vector<std::string> messages;
    for (const PurchaseRewards& reward : product.purchaserewardsdata) {
        if (auto message = grant(reward)) messages.push_back(std::move(*message));
    }
    if (messages.empty()) messages.emplace_back("coin");
    if (arrival == Arrival::Restored) std::erase_if(messages, [](const std::string& type) { return type != "coin"; });
    return messages;
}

void record(const SkuData& product, Arrival arrival) {
    if (product.sku.find("spuseroffer") != std::string::npos) OfferController::Instance().UpdateOfferPurchaseCount();
    countThemeSalePurchase(product.sku);
    markAnyInAppDone();
    prefs::InAppPurchasedDay.set(generalDateTimeText(utcNow()));
    StartupOfferController::Instance().isStartupOfferAvailable = false;

    // What is kept for good may come both as a restore and as a late delivery.
    PurchaseLog& log = gameData().purchases;
    const bool boughtAnew = product.isconsumable && arrival != Arrival::Restored;
    if (boughtAnew || !log.contains(product.sku)) {
        // The coins that the cloud's log will credit on the account's other devices are in this balance already.
        coins::notePurchase(InAppDataManager::Instance().OrderReceiptId, TryParseInt(product.rewardtext));
        log.CreatePurchaseDetailsNode(product.sku, product.baseprice, profile().Coins, reasonStorePurchase);
    }
}

void announce(const SkuData& product, Arrival arrival, const std::vector<std::string>& messages) {
    if (const Ref<LevelScreen> level = controller().level) {
        level->UpdatePowerCount();
        level->UpdateDragonBar();
    }
    const Ref<Object> top = windows().PeekWindow();
    for (const std::string& type : messages)
        ShowInappMessage(type, type == "coin" ? TryParseInt(product.rewardtext) : 0);
    if (const Ref<Object> thanks = windows().PeekWindow(); thanks != top && arrival != Arrival::Bought)
        thanks->get<InappSuccess>().sparePopupBeneath();
    InAppDataManager::Instance().CallPurchaseCompleteEvent(product.sku);
}

}  // namespace

bool UpdateInappInAWS(const SkuData& product, Arrival arrival, const std::string& transactionId) {
    FileBatch together;
    if (!enterTransaction(transactionId)) return together.commit();
    const std::vector<std::string> messages = ProcessInAppRewards(product, arrival);
    record(product, arrival);
    preferences().save();
    const bool saved = together.commit();

    announce(product, arrival, messages);
    return saved;
}

void markAnyInAppDone() {
    AnyInAppDone.set(1);
    if (!gameData().game.isSet(GameField::AnyInAppDone)) gameData().game.setGameDataField(GameField::AnyInAppDone, 1);
}

float GetBasePriceFromSku(std::string_view sku) {
    const SkuData* product = InAppDataManager::Instance().GetSkuDataForKey(sku);
    return TryParseFloat(product ? product->baseprice : "", PurchaseLog::defaultPrice);
}

}  // namespace puffmere
