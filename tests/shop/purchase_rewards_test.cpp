/*
 * Checks how UpdateInappInAWS() turns a paid product into coins, powers, lives and other goods,
 * and how a fresh purchase differs from a restored one. Each test builds a product with its
 * rewards, grants it, and looks at the game's data, the preferences or the saved files. The game
 * is booted anew for each test, because the grants add to shared state such as the profile.
 */
#include "shop/store/purchase_rewards.h"
#include "core/profile.h"

#include "core/lives.h"
#include "core/preference_keys.h"
#include "core/window_stack.h"
#include "save/player_counters.h"
#include "save/saved_files.h"
#include "shop/store/in_app_data_manager.h"
#include "support/game.h"

namespace puffmere {
namespace {

SkuData product(std::string name, std::vector<PurchaseRewards> rewards, std::string price = "1.99") {
    return {.sku = "com.wendlow.puffmere." + name,
            .baseprice = std::move(price),
            .purchaserewardsdata = std::move(rewards)};
}

class PurchaseRewardsTest : public testing::Test {
    void SetUp() override { bootGame(); }
};

TEST_F(PurchaseRewardsTest, ABundleIsOnDiskBeforeAnyoneHearsOfIt) {
    bool announced = false;
    // The listener looks at the disk at the very moment of the announcement. Coins, the log entry
    // and the end of the infinite lives must all be saved by then, so that a game stopped right
    // after it loses nothing that was announced.
    InAppDataManager::OnPurchaseCompleted.subscribe(forever(), [&](const std::string&, bool succeeded) {
        announced = succeeded;
        EXPECT_THAT(deciphered("GameData.dat"), testing::HasSubstr(R"(<Coin value="515")"));
        EXPECT_THAT(deciphered("PurchaseDetails.dat"),
                    testing::HasSubstr(R"(balance="515" reason="-1" fbLogin="false")"));
        EXPECT_TRUE(PreferenceStore(dataFolder() / "preferences.xml").find("InfiniteEnergyEndTime"));
    });
    // 500 coins on top of the starting 15 give the 515 looked for above. "hat" is no known reward
    // and must be passed over without holding up the others.
    UpdateInappInAWS(product("bundle", {{"coins", 500}, {"power-2", 3}, {"power-20", 2}, {"power-12", 1}, {"hat", 1}}),
                     Arrival::Bought);

    // The checks inside the listener would be skipped unnoticed if it were never called.
    EXPECT_TRUE(announced);
    EXPECT_EQ(gameData().game.getPowerCount(GameRewardType::Swap), 6);
    EXPECT_FALSE(gameData().game.getPowerStatus(GameRewardType::Swap));
    EXPECT_EQ(lives().GetInfinteEnergyEndTime(), 7200);
    EXPECT_EQ(prefs::PurcahseedCoinStatus.get(), 500);
    EXPECT_EQ(PlayerCounters::GetLevelPurchaseCount(), 1);
}

TEST_F(PurchaseRewardsTest, ARestoreIsSilentAndLoggedOnce) {
    // The store may hand over an owned product at every launch, so the grant must bear repeating:
    // three restores leave a single log entry and no thanks window.
    for (int launch = 0; launch < 3; ++launch) UpdateInappInAWS(product("extratime", {{"time", 1}}), Arrival::Restored);
    EXPECT_TRUE(gameData().game.isSet(GameField::ExtraTimeInApp));
    EXPECT_EQ(gameData().purchases.GetTotalPurchase(), 1);
    EXPECT_FALSE(windows().PeekWindow());
}

// The bar's value falls as balls come in. At level 20 a ball is worth 0.05, so two take 0.15 down
// to 0.05, and the next two stop at 0 instead of going below it. While the bar is not enabled the
// purchase leaves it untouched.
TEST_F(PurchaseRewardsTest, DragonBallsFillAnEnabledBarByTheEpisodesStep) {
    const SkuData balls = product("balls", {{"dragonball", 2}});
    profile().LastUnlockedLevel = 20;
    prefs::dragonBar.set(0.15f);
    UpdateInappInAWS(balls, Arrival::Bought);
    EXPECT_EQ(prefs::dragonBar.get(), 0.15f);

    prefs::dragonBarEnabled.set(1);
    UpdateInappInAWS(balls, Arrival::Bought);
    EXPECT_NEAR(prefs::dragonBar.get(), 0.05f, 1e-6);
    UpdateInappInAWS(balls, Arrival::Bought);
    EXPECT_EQ(prefs::dragonBar.get(), 0);
}

}  // namespace
}  // namespace puffmere
