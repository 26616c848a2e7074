// What the saved progress, below the services, tells them: a purchase moves the player between the paying push topics,
// and coins given for nothing are counted as earned.
#include "save/game_data_manager.h"
#include "save/purchase_log.h"
#include "services/analytics.h"
#include "services/messaging.h"

namespace puffmere {
namespace {

void joinPayingTopic(int purchaseCount) {
    struct Tier {
        int fromPurchase;
        Topics join;
        Topics leave;
    };
    constexpr Tier tiers[] = {
        {50, Topics::Whale_InApp, Topics::Fifteen_Plus_InApp},
        {15, Topics::Fifteen_Plus_InApp, Topics::Seven_Plus_InApp},
        {7, Topics::Seven_Plus_InApp, Topics::Three_InApp},
        {3, Topics::Three_InApp, Topics::One_InApp},
        {1, Topics::One_InApp, Topics::NONE},
    };
    messaging().SubscribeTopics(Topics::NONE, Topics::Non_Paying);
    for (const Tier& tier : tiers) {
        if (purchaseCount >= tier.fromPurchase) return messaging().SubscribeTopics(tier.join, tier.leave);
    }
}

const BeginsEveryRun followsTheSavedProgress{[] {
    PurchaseLog::OnPurchaseLogged.subscribe(thisRun(),
                                            [](const PurchaseDetails&, int purchases) { joinPayingTopic(purchases); });
    GameDataManager::OnFreeCoinsEarned.subscribe(
        thisRun(), [](int coins) { analytics().LogVirtualCurrencyEarn(VirtualCurrency::Coin, coins); });
}};

}  // namespace
}  // namespace puffmere
