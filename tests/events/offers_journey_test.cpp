// The offers as a player meets them, on the embedded cloud as a fresh game finds it.
#include "../map/map_fixture.h"
#include "app/core/parse.h"
#include "backend/data_base_manager.h"
#include "backend/personal_offer.h"
#include "engine/core/paths.h"
#include "platform/embedded_cloud.h"
#include "save/game_data_manager.h"
#include "shop/screens/store_front.h"
#include "shop/store/in_app_data_manager.h"

namespace puffmere {
namespace {

Json rows(std::string_view table, std::string_view filter = "") {
    return drive(fmt::format("cloud rows {} {}", table, filter))["rows"];
}

std::vector<std::string> popups() { return drive("state")["popups"]; }

class Offers : public MapTest {
protected:
    static void openMapOnACloud(int level) {
        setCloudFolder(engine::dataFolder() / "cloud");
        openMap(level);
        ASSERT_TRUE(runUntil([] { return !DataBaseManager::UniqueId.empty(); }, 5));
    }
};

TEST_F(Offers, APaidOfferCountsDownOnTheMapThenSellsInItsPopupAndTheRowsRise) {
    openMapOnACloud(23);
    drive("offer start 15\nwait 2");
    ASSERT_THAT(popups(), testing::Contains("PreviousOfferScreen")) << "the countdown is announced";
    EXPECT_EQ(textOf("PreviousOfferScreen/PopupBox/background/Timer/txt-timer"), "01:59:59");
    tapButton("btn-ok");

    drive("clock 7200\nwait 3");
    ASSERT_THAT(popups(), testing::Contains("OfferScreen"));
    const std::string sku = Object::findActive("OfferScreen/PopupBox/background/Content/btn-buy")->get<StoreSKU>().sku;
    const SkuData& product = *InAppDataManager::Instance().GetSkuDataForKey(sku);
    EXPECT_EQ(product.discount, sku.find("bundle") != std::string::npos ? 60 : 50) << "its own discount";
    const int coinsBefore = profile().Coins;
    // The thanks close the popup that sold, as they do any.
    drive("tap btn-buy\nwait 1.5\ntap btn-store-buy\nwait 7\ntap btn-ok\nwait 2");
    EXPECT_THAT(popups(), testing::Not(testing::Contains("OfferScreen")));
    EXPECT_EQ(profile().Coins, coinsBefore + TryParseInt(product.rewardtext)) << "as the offer's row grants";
    EXPECT_EQ(OfferController::Instance().CurrentPurchaseCount, 1);

    runFor(1);
    const Json mine = rows("pf_dynamic_offers_individuals_data")[0];
    EXPECT_EQ(mine["PopupViewed"], 1);
    EXPECT_EQ(mine["TotalSalePurchases"], 1);
    EXPECT_EQ(mine[sku.find("bundle") != std::string::npos ? "BundlesPurchasedFromPopup" : "CoinsPurchasedFromPopup"],
              1);
    EXPECT_EQ(rows("pf_dynamic_offers_all_data", "OfferTitle=Offer_9_99")[0]["Google"], 1);

    // Its closing after a purchase counted nothing more.
    EXPECT_EQ(rows("pf_dynamic_offers_individuals_data")[0]["PopupViewed"], 1);
}

TEST_F(Offers, TheShopShowsTheRunningOfferAndCountsAVisit) {
    openMapOnACloud(23);
    drive("offer start 15\nwait 2");
    tapButton("btn-ok");
    drive("clock 7200\nwait 3");
    tapButton("btn-close");
    drive("popup ShopScreen\nwait 2");
    ASSERT_TRUE(Object::findActive("ShopScreen/OfferScreen-LevelComplete"));
    tapButton("btn-close");
    drive("wait 1");
    EXPECT_EQ(rows("pf_dynamic_offers_individuals_data")[0]["ShopVisit"], 1);
    EXPECT_EQ(rows("pf_dynamic_offers_all_data", "OfferTitle=Offer_9_99")[0]["ShopVisit"], 1);
}

TEST_F(Offers, TheThemeSaleCountsItsTierOnceAndEveryShowingAndEndsOnTime) {
    openMapOnACloud(23);
    drive("special on\npopup p_Sale_super\nwait 1.5");
    ASSERT_TRUE(runUntil([] { return IntPref{"Non_Paying"}.get() == 1; }, 5));
    EXPECT_EQ(textOf("p_Sale_super/PopupBox/background/Coins/sale-text/txt_dis"), "60%");
    tapButton("btn-close");
    drive("popup p_Sale\nwait 1.5");
    tapButton("btn-close");
    runFor(0.5f);
    const Json row = rows("pf_theme_sale_conditions_data", "ConditionTitle=Non_Paying")[0];
    EXPECT_EQ(row["TotalAffectedUsers"], 1);
    EXPECT_EQ(row["PopupViewed"], 2);

    // The three days end while a coin pack's popup is open: it closes.
    drive("popup p_Sale\nwait 1.5\nclock 259200\nwait 2");
    EXPECT_THAT(popups(), testing::Not(testing::Contains("p_Sale")));
}

TEST_F(Offers, ANonPayerMeetsTheStarterPackFromLevelTenInTheShopAndInEvenSessionsOnTheMap) {
    for (const auto& [level, session, shop, map] :
         {std::tuple{9, 2, false, false}, std::tuple{10, 2, true, true}, std::tuple{10, 3, true, false}}) {
        IntPref{"SessionCount"}.set(session - 1);
        openMap(level);
        // What the next session's check finds.
        StartupOfferController& starter = StartupOfferController::Instance();
        starter.CheckforStartupOffer();
        EXPECT_EQ(starter.isStartupOfferAvailable, shop) << level;
        EXPECT_EQ(starter.doShowOnEpisodeScreen, map) << level << " in session " << session;
        drive("popup ShopScreen\nwait 2.5");
        EXPECT_EQ(popups().back() == "StartupScreen", shop) << level;
        Application::reset();
    }
}

}  // namespace
}  // namespace puffmere
