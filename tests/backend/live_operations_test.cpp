// The live operations on the embedded cloud, seeded as a fresh game finds it.
#include "backend/data_base_manager.h"
#include "backend/live_counters.h"
#include "backend/server_constants.h"
#include "core/game_controller.h"
#include "core/market.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "engine/core/version.h"
#include "events/personal_offer.h"
#include "platform/embedded_cloud.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "support/game.h"

namespace puffmere {
namespace {

// A player on a cloud of their own, with an id.
void bootAPlayer() {
    // The tests below key their rows by profile().UniqueId, which may still be empty right after
    // the boot; the wait gives the id up to 5 seconds to arrive.
    bootOnAFreshCloud(Consent::Given);
    ASSERT_TRUE(runUntil([] { return !profile().UniqueId.empty(); }, 5));
}

OfferController& offer() { return OfferController::Instance(); }
PersonalOfferCloud& cloud() { return PersonalOfferCloud::Instance(); }

// Follows one offer through its whole course: chosen from a purchase, counting down for 2 hours,
// open for 24, and ended by purchases. The stages are checked on the controller and in the rows,
// and they build on one another, so their order matters.
TEST(LiveOperations, APayingPlayerCountsDownToTheOfferTheirHistoryPicksAndItsRowsRise) {
    bootAPlayer();
    const std::string today = isoDateText(utcNow());
    // Looking at the request log also empties it, so the look further down holds only what has
    // been sent since this point.
    drive("cloud requests");
    // One purchase at 4.99: the next step up the ladder, 9.99, is offer 15.
    cloud().CheckForOffer(std::vector{4.99f});
    ASSERT_TRUE(runUntil([] { return offer().isOfferCountDownStarted; }, 5));
    ASSERT_EQ(IpAddressManager::Instance().gameUserType, GameUser::Live);
    EXPECT_THAT(drive("cloud requests")["requests"].get<std::vector<std::string>>(),
                testing::Contains("GET wdgames/frostmere/fmz_api/GetServerTime.php"))
        << "a live player's clock";
    EXPECT_EQ(cloud().UserOfferId, 15);
    EXPECT_EQ(offer().OfferDynamoDBName, "Offer_9_99");
    EXPECT_TRUE(offer().product("com.wendlow.puffmere.spuseroffercoins15"));
    EXPECT_NEAR(offer().remainingTime(), 2 * 3600, 2) << "the seeded countdown";

    const Json mine = rows("pf_dynamic_offers_individuals_data");
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["OfferDate"], today) << "keyed by the day that the counters use";
    EXPECT_EQ(mine[0]["OfferId"], 15);
    EXPECT_EQ(mine[0]["PopupViewed"], 0);
    // The rule's row comes by a write of its own, which may land after the countdown has begun, so
    // it gets its own wait.
    ASSERT_TRUE(runUntil([] { return !drive("cloud rows pf_conditional_offers_data")["rows"].empty(); }, 5));
    EXPECT_EQ(rows("pf_conditional_offers_data")[0]["Condition_Id"], "1-1");
    EXPECT_EQ(rows("pf_dynamic_offers_all_data", "OfferTitle=Offer_9_99")[0]["TotalAffectedUsers"], 1);

    // The full countdown of 7200 seconds passes at once. The countdown flag then gives way to the
    // available flag, and remainingTime() starts again from the 24 hours of the offer itself: 24 *
    // 3600 = 86400.
    drive("clock 7200");
    ASSERT_TRUE(runUntil([] { return offer().isOfferAvailable; }, 3));
    EXPECT_FALSE(offer().isOfferCountDownStarted);
    EXPECT_NEAR(offer().remainingTime(), 24 * 3600, 2);

    cloud().UpdateIndividualOfferTable(PurchaseType::None, OfferPurchasedFrom::OfferPopup, true);
    cloud().UpdateAllUsersOfferTable("Offer_9_99", PurchaseType::Coins, OfferPurchasedFrom::ShopScreen, false);
    runFor(0.5f);
    const Json counted = rows("pf_dynamic_offers_individuals_data")[0];
    EXPECT_EQ(counted["PopupViewed"], 1);
    EXPECT_EQ(counted["PopupClicked"], 1);
    EXPECT_EQ(counted["UpdatedDate"], today);
    const Json totals = rows("pf_dynamic_offers_all_data", "OfferTitle=Offer_9_99")[0];
    EXPECT_EQ(totals["CoinsPurchasedFromShop"], 1);
    EXPECT_EQ(totals["Google"], 1);
    EXPECT_EQ(totals["ShopVisit"], 1);

    // The fifth purchase ends the offer, and its timer is gone with it.
    for (int purchase = 0; purchase < 5; ++purchase) offer().UpdateOfferPurchaseCount();
    EXPECT_FALSE(offer().isOfferAvailable);
    EXPECT_FALSE(cloud().isFetchingOfferData);
    // An ended offer is stored as its id plus 100, here 15 + 100 = 115, so that one number in the
    // profile tells both which offer it was and that it is over.
    EXPECT_EQ(cloud().storedOfferId(15), 115) << "the profile keeps it as ended";
    int endings = 0;
    const Tracked listener;
    OfferController::OnOfferCompleted.subscribe(&listener, [&] { ++endings; });
    // 90000 seconds is more than the 86400 of the offer's life, so a timer left running would
    // reach its end here and raise the event.
    drive("clock 90000");
    runFor(2);
    EXPECT_EQ(endings, 0);
}

// The rule's row of an offer's day is kept while that day lies within the offer's resting days, and a later choice is
// recorded anew under today's date once it is further back: 14 days and some hours is beyond a limit of 14.
TEST(LiveOperations, TheRulesRowIsKeptWithinTheRestingDaysAndWrittenAnewBeyondThem) {
    // One boot serves both rounds and rows stay in the tables, so 13 must come before 14: the
    // second round writes a row under today's date, which would make the first round's check for
    // none fail.
    bootAPlayer();
    for (const int daysBack : {13, 14}) {
        // The text holds the day without its time, so the age runs from midnight. At 10:00 the two
        // rounds give 13 days and 10 hours, within the limit, and 14 days and 10 hours, beyond it.
        const std::string day = isoDateText(utcNow() - daysBack * 86400);
        drive(fmt::format(
            R"(cloud put pf_conditional_offers_data {{"UniqueId": "{}", "OfferDate": "{}", "Condition_Id": "old"}})",
            profile().UniqueId, day));
        cloud().DateForOfferTableRangeKey = day;
        // Dearer than the ladder: no offer, so the day key stays the offer's.
        cloud().CheckForOffer(std::vector{99.99f});
        // In the round of 13 days nothing new is written, so there is no change to wait for and a
        // fixed time has to do.
        runFor(2);
        const Json recorded = rows("pf_conditional_offers_data", "OfferDate=" + isoDateText(utcNow()));
        if (daysBack == 13) {
            EXPECT_TRUE(recorded.empty()) << "kept as it was";
            EXPECT_EQ(rows("pf_conditional_offers_data", "OfferDate=" + day)[0]["Condition_Id"], "old");
        } else {
            ASSERT_EQ(recorded.size(), 1u) << "written anew";
            // A single purchase of 99.99 falls under rule 1-2-1, where the one of 4.99 in the test
            // above fell under 1-1; the row is written although no offer came of it.
            EXPECT_EQ(recorded[0]["Condition_Id"], "1-2-1");
            EXPECT_EQ(recorded[0]["OfferGiven"], "No");
            EXPECT_EQ(recorded[0]["UniqueId"], profile().UniqueId);
        }
    }
}

// Drives the same fetch to three ends: no content row for the offer, a row with an unreadable
// start, and a good row. The last shows that the failed ones leave nothing behind that blocks a
// later offer.
TEST(LiveOperations, AnOfferWhoseRowIsGoneOrGarbledEndsCleanly) {
    bootAPlayer();
    cloud().SetUserOfferId(77);
    // The flag is up as soon as the id is set, which makes its fall a sign that the fetch has
    // ended, with or without an offer.
    ASSERT_TRUE(cloud().isFetchingOfferData);
    ASSERT_TRUE(runUntil([] { return !cloud().isFetchingOfferData; }, 5)) << "no content row";
    EXPECT_FALSE(offer().isOfferAvailable);

    // A row whose start cannot be read, on the day the profile names.
    drive(fmt::format(
        R"(cloud put pf_dynamic_offers_individuals_data {{"UniqueId": "{}", "OfferDate": "2026-01-05", "OfferId": 14, "OfferStartDate": "soonish", "TotalSalePurchases": 0}})",
        profile().UniqueId));
    cloud().resume(14, "2026-01-05");
    ASSERT_TRUE(runUntil([] { return !cloud().isFetchingOfferData; }, 5));
    EXPECT_FALSE(offer().isOfferCountDownStarted);
    EXPECT_FALSE(offer().isOfferAvailable);

    // The next valid row works, on a test player's clock.
    IpAddressManager::Instance().gameUserType = GameUser::Local;
    drive("cloud requests");
    drive(fmt::format(
        R"(cloud put pf_dynamic_offers_individuals_data {{"UniqueId": "{}", "OfferDate": "2026-01-05", "OfferId": 14, "OfferStartDate": "{}", "TotalSalePurchases": 2}})",
        profile().UniqueId, isoDateTimeText(utcNow() - 3600)));
    // The row put just before has the same player and day as the garbled one and takes its place.
    // Its start lies 3600 seconds back, so the offer is already open with 24 - 1 = 23 hours left,
    // and its 2 purchases carry over as CurrentPurchaseCount.
    cloud().resume(14, "2026-01-05");
    ASSERT_TRUE(runUntil([] { return offer().isOfferAvailable; }, 5));
    EXPECT_EQ(offer().CurrentPurchaseCount, 2);
    EXPECT_NEAR(offer().remainingTime(), 23 * 3600, 2);
    // The user type chooses the clock's address: wdgames2 for the Local type set above, wdgames
    // for the Live one in the first test.
    EXPECT_THAT(drive("cloud requests")["requests"].get<std::vector<std::string>>(),
                testing::Contains("GET wdgames2/frostmere/fmz_api/GetServerTime.php"));
}

TEST(LiveOperations, TwoPlayersWhoBothFindATotalsRowMissingAreBothCounted) {
    bootAPlayer();
    // Both calls are made before the game runs on, so neither can find the row that the other will
    // make. A second insert that replaced the first would leave the count at 1 instead of 2.
    cloud().CheckOfferConditionsTable("Offer_new");
    cloud().CheckOfferConditionsTable("Offer_new");
    ASSERT_TRUE(runUntil([] { return engine::IntPref{"Offer_new"}.get() == 1; }, 5));
    runFor(0.5f);
    const Json row = rows("pf_dynamic_offers_all_data", "OfferTitle=Offer_new");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0]["TotalAffectedUsers"], 2);
    EXPECT_EQ(row[0]["PopupViewed"], 0) << "made with every counter";
}

TEST(LiveOperations, AConstantChangedInTheTableTakesEffectAtTheNextReading) {
    bootAPlayer();
    // Waits for the seeded constants, so that the puts below change a filled table and are not
    // overtaken by the seeding.
    ASSERT_TRUE(runUntil([] { return !rows("pf_constants_data", "ConstantName=ThemeSale_Count").empty(); }, 1));
    drive(R"(cloud put pf_constants_data {"ConstantName": "ThemeSale_Count", "Value": "5"})");
    drive(R"(cloud put pf_constants_data {"ConstantName": "Retry_Epi_1_to_3", "Value": "lots"})");
    drive(R"(cloud put pf_constants_data {"ConstantName": "IsEnableFaceBook", "Value": "0"})");
    drive(R"(cloud put pf_constants_data {"ConstantName": "GP_SpotAd_Google", "Value": "4"})");
    drive(fmt::format(R"(cloud put pf_constants_data {{"ConstantName": "{}_Update_Version", "Value": "99.0"}})",
                      "Amazon"));
    GetAllConstantsValues();
    // One reading brings the whole table: once the sale count shows 5, the other constants are
    // checked with no further wait.
    ASSERT_TRUE(runUntil([] { return controller().TotalDisplaySaleCount == 5; }, 5));
    EXPECT_EQ(engine::IntPref{"Retry_Epi_1_to_3"}.get(), 3) << "an unreadable number takes its default";
    EXPECT_FALSE(market().ISFACEBOOKAVAILABLE) << "the social switch, off for the run";
    EXPECT_EQ(prefs::IsEnableFaceBook.get(), 0);
    EXPECT_EQ(engine::IntPref{"GP_SpotAd_Google"}.get(), 4);
    EXPECT_FALSE(gameData().doShowUpdateScreen) << "another store's version";

    bool announced = false;
    const Tracked listener;
    DataBaseManager::OnUpdateAvailable.subscribe(&listener, [&] { announced = true; });
    // The last parts are 10 and 9. As numbers 10 is the higher, while as text it would sort before
    // 9, so the pair tells the two ways of comparing apart.
    CheckForGameUpdate("0.1.10", "0.1.9");
    EXPECT_TRUE(announced);
    EXPECT_TRUE(gameData().doShowUpdateScreen);
}

TEST(LiveOperations, AVideoOutcomeAndAPlayerCountOnTheAdvertRow) {
    bootAPlayer();
    DataBaseManager::Instance().UpdateAdViewData(AdResponse::Completed);
    DataBaseManager::Instance().UpdateAdViewData(AdResponse::Failed);
    UpdateAdAvailbleUsers();
    // The second count must not go out before this mark is set, since the mark is what keeps a
    // player from being counted twice.
    ASSERT_TRUE(runUntil([] { return engine::IntPref{"UserAvailableForAds"}.get() == 1; }, 5));
    UpdateAdAvailbleUsers();
    runFor(0.5f);
    const Json row = rows("pf_ads_data")[0];
    EXPECT_EQ(row["TotalButtonClicked"], 2);
    EXPECT_EQ(row["TotalAdCompleted"], 1);
    EXPECT_EQ(row["TotalAdFailed"], 1);
    EXPECT_EQ(row["UsersAvailableForAds"], 1) << "once per player";
}

TEST(LiveOperations, ThemeSaleTiersCountAPlayerOnceAndEachShowing) {
    bootAPlayer();
    // The check counts the player under the tier and sets a mark named after it; the two updates
    // below then count showings, of which only the one with PurchaseType::Coins is a purchase.
    // That makes 1 user, 1 + 1 = 2 showings and 1 sale.
    CheckThemeSaleConditionsTable(ThemeSaleConditions::Paying_9_99);
    ASSERT_TRUE(runUntil([] { return engine::IntPref{"Paying_9_99"}.get() == 1; }, 5));
    UpdateThemeSaleConditionalUsersData(ThemeSaleConditions::Paying_9_99, PurchaseType::Coins, true);
    UpdateThemeSaleConditionalUsersData(ThemeSaleConditions::Paying_9_99, PurchaseType::None, true);
    runFor(0.5f);
    const Json row = rows("pf_theme_sale_conditions_data", "ConditionTitle=Paying_9_99")[0];
    EXPECT_EQ(row["TotalAffectedUsers"], 1);
    EXPECT_EQ(row["PopupViewed"], 2);
    EXPECT_EQ(row["PurchasedUsersFromPopup"], 1);
    EXPECT_EQ(row["CoinsPurchasedFromPopup"], 1);
    EXPECT_EQ(row["SaleButtonClicked"], 0);
}

TEST(LiveOperations, TheProxyRoadCountsOnTheSameRows) {
    bootAPlayer();
    const CloudRoad proxy = proxyRoad();
    UpdateThemeSaleConditionalUsersData(ThemeSaleConditions::Paying_19_99, PurchaseType::Bundle, true, proxy);
    drive(R"(cloud put pf_constants_data {"ConstantName": "ThemeSale_Count", "Value": "4"})");
    GetAllConstantsValues(proxy);
    ASSERT_TRUE(runUntil([] { return controller().TotalDisplaySaleCount == 4; }, 5));
    // The wait above tells only that the constants have been read. The tier's update gives no sign
    // of its own, so it gets a fixed time.
    runFor(2);
    const Json tier = rows("pf_theme_sale_conditions_data", "ConditionTitle=Paying_19_99")[0];
    EXPECT_EQ(tier["PopupViewed"], 1);
    EXPECT_EQ(tier["BundlesPurchasedFromPopup"], 1);

    CheckThemeSaleConditionsTable(ThemeSaleConditions::Paying_49_99, proxy);
    ASSERT_TRUE(runUntil([] { return engine::IntPref{"Paying_49_99"}.get() == 1; }, 5));
    EXPECT_EQ(rows("pf_theme_sale_conditions_data", "ConditionTitle=Paying_49_99")[0]["TotalAffectedUsers"], 1);
    StartupOfferController::StartupOfferShowCount.set(2);
    InsertStarterOffer("coin2", 0, proxy);
    ASSERT_TRUE(runUntil([] { return !rows("pf_starter_offers_data").empty(); }, 5));
    EXPECT_EQ(rows("pf_starter_offers_data")[0]["PopupViewed"], 2);
    EXPECT_EQ(rows("pf_starter_offers_data")[0]["OfferType"], "coin2");
}

// The offer's course and its counters over the proxy: the same rows, though its writes are updates of what changed.
TEST(LiveOperations, TheProxyRoadRunsTheOfferOnTheSameRows) {
    bootAPlayer();
    const CloudRoad proxy = proxyRoad();
    const std::string today = isoDateText(utcNow());
    // The proxy's token first: two requests that both find it missing do not both wait for it.
    UpdateAdViewData(AdResponse::Completed, proxy);
    ASSERT_TRUE(runUntil([] { return rows("pf_ads_data")[0].value("TotalAdCompleted", 0) == 1; }, 5));
    cloud().CheckForOffer(std::vector{4.99f}, proxy);
    ASSERT_TRUE(runUntil([] { return offer().isOfferCountDownStarted; }, 5));
    ASSERT_TRUE(runUntil([] { return !drive("cloud rows pf_conditional_offers_data")["rows"].empty(); }, 5));
    EXPECT_EQ(rows("pf_conditional_offers_data")[0]["Condition_Id"], "1-1");
    const Json made = rows("pf_dynamic_offers_individuals_data");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]["OfferDate"], today);
    EXPECT_EQ(made[0]["PopupViewed"], 0) << "made with every counter";
    ASSERT_TRUE(runUntil([] { return !drive("cloud rows pf_dynamic_offers_all_data")["rows"].empty(); }, 5));
    EXPECT_EQ(rows("pf_dynamic_offers_all_data", "OfferTitle=Offer_9_99")[0]["TotalAffectedUsers"], 1);

    // The counters are added, and the day and moment follow.
    cloud().UpdateIndividualOfferTable(PurchaseType::Coins, OfferPurchasedFrom::OfferPopup, true, proxy);
    // The moment is written after the counters, so once UpdatedDateTime is there the counts can be
    // read without another wait.
    ASSERT_TRUE(runUntil([] { return rows("pf_dynamic_offers_individuals_data")[0].contains("UpdatedDateTime"); }, 5));
    const Json counted = rows("pf_dynamic_offers_individuals_data")[0];
    EXPECT_EQ(counted["PopupViewed"], 1);
    EXPECT_EQ(counted["CoinsPurchasedFromPopup"], 1);
    EXPECT_EQ(counted["TotalSalePurchases"], 1);
    EXPECT_EQ(counted["PopupClicked"], 1);

    // A row without a start gets one, and keeps what it has counted.
    drive(fmt::format(
        R"(cloud put pf_dynamic_offers_individuals_data {{"UniqueId": "{}", "OfferDate": "2026-01-05", "OfferId": 15, "OfferStartDate": "0", "PopupViewed": 3}})",
        profile().UniqueId));
    cloud().resume(15, "2026-01-05", proxy);
    const auto dayRow = [] { return rows("pf_dynamic_offers_individuals_data", "OfferDate=2026-01-05")[0]; };
    ASSERT_TRUE(runUntil([&] { return dayRow()["OfferStartDate"] != "0"; }, 5));
    EXPECT_EQ(dayRow()["PopupViewed"], 3);
    EXPECT_FALSE(dayRow().contains("OfferStarted")) << "only the start was sent";
    // After this resume the totals go under a title that joins the id and the name,
    // Offer_15_Offer_9_99, not under the plain Offer_9_99 that was counted when the offer was
    // chosen.
    ASSERT_TRUE(
        runUntil([] { return !rows("pf_dynamic_offers_all_data", "OfferTitle=Offer_15_Offer_9_99").empty(); }, 5));

    // A row whose countdown is over is marked as started.
    drive(fmt::format(
        R"(cloud put pf_dynamic_offers_individuals_data {{"UniqueId": "{}", "OfferDate": "2026-01-06", "OfferId": 15, "OfferStartDate": "{}", "TotalSalePurchases": 1}})",
        profile().UniqueId, isoDateTimeText(utcNow() - 60)));
    cloud().resume(15, "2026-01-06", proxy);
    ASSERT_TRUE(runUntil([] { return offer().isOfferAvailable; }, 5));
    // The mark reaches the row by a write that may land after the offer has opened; value() with a
    // default of 0 lets the wait read a row that has no OfferStarted yet.
    ASSERT_TRUE(runUntil(
        [] {
            return rows("pf_dynamic_offers_individuals_data", "OfferDate=2026-01-06")[0].value("OfferStarted", 0) == 1;
        },
        5));
    EXPECT_EQ(rows("pf_dynamic_offers_individuals_data", "OfferDate=2026-01-06")[0]["TotalSalePurchases"], 1);
}

// A row read back as text, as the proxy may answer it: what reads as a number is one, what does not is 0.
TEST(LiveOperations, RowsReadBackAsTextFillTheirRecords) {
    const ConditionalOfferData rule = FillConditionalOfferData({{"UniqueId", "p"},
                                                                {"OfferDate", "2026-01-05"},
                                                                {"Offer_Id", "14"},
                                                                {"Max_IAP", "4.99"},
                                                                {"TotalPurchases", "x"}});
    EXPECT_EQ(rule.Offer_Id, 14);
    EXPECT_FLOAT_EQ(rule.Max_IAP, 4.99f);
    EXPECT_EQ(rule.TotalPurchases, 0);
    EXPECT_EQ(rule.OfferDate, "2026-01-05");
    const ThemeSaleConditionsData tier = FillThemeSaleConditionsData(
        {{"ConditionTitle", "Paying_9_99"}, {"PopupViewed", "7"}, {"SaleButtonClicked", "-"}, {"Other", "1"}});
    EXPECT_EQ(tier.ConditionTitle, "Paying_9_99");
    EXPECT_EQ(tier.PopupViewed, 7);
    EXPECT_EQ(tier.SaleButtonClicked, 0);
}

// Each decision of the player's type reads the constants again, not only the profile's load.
TEST(LiveOperations, TheConstantsAreReadAgainAtEachSessionUpdate) {
    bootAPlayer();
    ASSERT_TRUE(runUntil([] { return !rows("pf_constants_data", "ConstantName=ThemeSale_Count").empty(); }, 1));
    // Lets the readings begun by the boot finish with the seeded value, so that a 6 can only come
    // from the session update below.
    runFor(1.5f);
    drive(R"(cloud put pf_constants_data {"ConstantName": "ThemeSale_Count", "Value": "6"})");
    IpAddressManager::Instance().CheckForLocalUser();
    EXPECT_NE(controller().TotalDisplaySaleCount, 6) << "not at once";
    ASSERT_TRUE(runUntil([] { return controller().TotalDisplaySaleCount == 6; }, 3));
}

TEST(LiveOperations, OfflineNothingIsSentAndNoMarkIsSet) {
    bootAPlayer();
    drive("cloud requests");
    drive("online off");
    // The three calls are ones that write to the tables when online. The marks have to stay at 0,
    // because a mark set now would keep the player from being counted once the network is back.
    UpdateAdAvailbleUsers();
    CheckThemeSaleConditionsTable(ThemeSaleConditions::Non_Paying);
    cloud().UpdateIndividualOfferTable(PurchaseType::Coins, OfferPurchasedFrom::OfferPopup, false);
    runFor(1);
    EXPECT_TRUE(drive("cloud requests")["requests"].empty());
    EXPECT_EQ(engine::IntPref{"UserAvailableForAds"}.get(), 0);
    EXPECT_EQ(engine::IntPref{"Non_Paying"}.get(), 0);
}

}  // namespace
}  // namespace puffmere
