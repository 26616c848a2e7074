// The coins' book, step by step where each step is decided: a purchase credited and kept for the log, a grant noted,
// paid once its save has landed and never when it was refused, a save's coins and conditions, and what an account
// switch leaves behind.
#include "backend/coins/coins.h"

#include "app/boot.h"
#include "backend/cloud_records.h"
#include "backend/profile_merge.h"
#include "backend/records/purchase_records.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "core/wallet.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "events/reward.h"
#include "platform/attribute_json.h"
#include "platform/embedded_cloud.h"
#include "platform/local_device.h"
#include "save/game_data_manager.h"
#include "save/stored_profile.h"
#include "support/drive.h"
#include "support/folders.h"
#include "support/game.h"
#include "support/kills.h"

namespace puffmere {
namespace {

Item logRow(const std::string& buyer, const std::string& orderId, int coins) {
    PurchaseLogRow row;
    row.purchase.Unique_Id = buyer;
    row.purchase.Sku = "com.wendlow.puffmere.coin1";
    row.OrderId = orderId;
    row.PurchasedCoins = coins;
    return encodePurchaseLogRow(row);
}

CoinCredits unloggedOf(std::string_view buyer) {
    DeviceProfile device;
    coins::readDevice(device, buyer);
    return device.unlogged;
}

int grantsRecorded() {
    return static_cast<int>(std::ranges::count(gameData().purchases.all(), OrderFromAWS, &PurchaseDetails::Sku));
}

std::optional<CoinCredits> held() {
    DeviceProfile device;
    coins::readDevice(device, "");
    return device.credits;
}

TEST(CoinBook, APurchaseIsCreditedByItsOrderIdAndWaitsForItsBuyersLog) {
    bootGame(Consent::NotAsked);
    ASSERT_FALSE(coins::keepsCredits());
    coins::notePurchase("o1", 100);
    DeviceProfile device;
    coins::readDevice(device, "");
    EXPECT_EQ(device.ownPurchases, (CoinCredits{{"o1", 100}})) << "a device that keeps no credits yet";
    coins::startCredits({{"o0", 5}});
    EXPECT_EQ(held(), (CoinCredits{{"o0", 5}, {"o1", 100}})) << "its first credits take in its own purchases";
    coins::startCredits({{"o7", 5}});
    EXPECT_EQ(held(), (CoinCredits{{"o0", 5}, {"o1", 100}})) << "and start once";
    for (const auto& [orderId, coins] :
         std::vector<std::pair<std::string, int>>{{"o2", 40}, {"NA", 10}, {"", 10}, {"o3", 0}})
        coins::notePurchase(orderId, coins);
    EXPECT_EQ(held(), (CoinCredits{{"o0", 5}, {"o1", 100}, {"o2", 40}}))
        << "only a purchase with an order id and coins";

    const Item alices = logRow("alice", "o2", 40), bobs = logRow("bob", "o9", 50), unnamed = logRow("alice", "NA", 30);
    for (const Item& row : {alices, bobs, unnamed}) coins::noteToLog(row);
    EXPECT_EQ(unloggedOf("alice"), (CoinCredits{{"o2", 40}}));
    EXPECT_EQ(unloggedOf("bob"), (CoinCredits{{"o9", 50}}));
    coins::purchaseLogged(alices, "alice");
    EXPECT_TRUE(unloggedOf("alice").empty());
    EXPECT_EQ(coins::purchasesToLog(), (std::vector<Item>{bobs, unnamed})) << "the others wait on";
    EXPECT_TRUE(storedProfile().preferences.contains("PurchasesToLog")) << "and are kept";
}

// What the log took of this device's purchases, the last of them, goes again once a read of the log finds it gone (a
// cut of the cloud lost its last writes); a purchase that the log still holds, or that another buyer made, stays.
TEST(CoinBook, APurchaseThatTheLogLostAfterTakingItGoesToItAgain) {
    bootGame(Consent::NotAsked);
    const Item first = logRow("", "o1", 100), second = logRow("alice", "o2", 40), bobs = logRow("bob", "o3", 50),
               unnamed = logRow("alice", "NA", 30);
    for (const Item& row : {first, second, bobs, unnamed}) coins::noteToLog(row);
    coins::purchaseLogged(first, "alice");
    coins::purchaseLogged(second, "alice");
    coins::purchaseLogged(bobs, "bob");
    coins::purchaseLogged(unnamed, "alice");
    ASSERT_TRUE(coins::purchasesToLog().empty());

    const std::vector<Item> holdsTheFirst{logRow("alice", "o1", 100)};
    const std::vector<Item> lost = coins::logRead("alice", holdsTheFirst);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(coins::purchasesIn(lost), (CoinCredits{{"o2", 40}}));
    EXPECT_EQ(unloggedOf("alice"), (CoinCredits{{"o2", 40}})) << "on its way again, under its buyer's id";
    EXPECT_TRUE(unloggedOf("bob").empty()) << "bob's log was not read";
    EXPECT_TRUE(coins::logRead("alice", holdsTheFirst).empty()) << "sent once";

    // Every purchase that the log took in the last week is kept, however many; then only the last of them: a cut
    // loses only the cloud's last writes.
    const auto logged = [](std::string_view buyer, int purchases) {
        for (int purchase = 0; purchase < purchases; ++purchase) {
            const Item row = logRow("", fmt::format("{}{}", buyer, purchase), 10);
            coins::noteToLog(row);
            coins::purchaseLogged(row, buyer);
        }
    };
    logged("carol", 30);
    EXPECT_EQ(coins::logRead("carol", {}).size(), 30u);
    logged("dan", 30);
    engine::Time::setWall(engine::Time::wall() + 8 * 86'400);
    logged("erin", 1);
    EXPECT_EQ(coins::logRead("dan", {}).size(), 24u) << "a week later, the last 25 with erin's";
}

// Nor do the coins that the player spent, what the ledger owes or whose ledger it is: the other account's balance
// would lose them at its merge.
TEST(CoinBook, AnAccountSwitchLeavesTheBalancesCreditsBehindAndThePurchasesForTheLogWithTheirBuyer) {
    bootGame(Consent::NotAsked);
    coins::startCredits({});
    coins::notePurchase("o1", 100);
    coins::saving({.grant = 50, .grantReceipt = "grant-x-0-50"}, true);
    coins::noteToLog(logRow("", "o1", 100));
    wallet().setCoins(40);
    ASSERT_TRUE(wallet().spend(10));
    drive("pref CoinDebt int 5\npref CoinLedgerOf string alice");
    StoredProfile next = storedProfile();
    coins::leaveBehind("alice", next.preferences);
    for (const char* gone :
         {"CoinCredits", "OwnPurchasesUncredited", "GrantUnderWay", "CoinDebits", "CoinDebt", "CoinLedgerOf"})
        EXPECT_FALSE(next.preferences.contains(gone)) << gone;
    replaceProfile(next);
    ASSERT_TRUE(runUntil([] { return !screens().names().empty(); }));
    EXPECT_EQ(unloggedOf("alice"), (CoinCredits{{"o1", 100}})) << "named as the first player's";
    EXPECT_FALSE(coins::keepsCredits());
    DeviceProfile device;
    coins::readDevice(device, "bob");
    EXPECT_TRUE(device.debits.empty());
    EXPECT_EQ(device.debt, 0);
    EXPECT_EQ(device.ledgerOf, "");
}

// A device that came over by a switch in a game that kept the balance it stood on beside its ledger: what lies above
// that balance, or above the one that a save with the switch's mark sent, is named once, and the bases go.
TEST(CoinBook, ASwitchKeptWithTheBalanceItStoodOnIsNamedOnce) {
    struct Case {
        const char* name;
        std::string prefs;
        CoinCredits debits;
    } cases[] = {
        {"stood on 92", "pref ArrivalBase int 92\npref ArrivalSpentBase int 0", {{"", 30}}},
        {"and sent 72",
         "pref ArrivalBase int 92\npref ArrivalSentBase int 72\npref ArrivalSentSpentBase int 20",
         {{"", 10}}},
        {"no longer arriving", "pref ArrivalBase int 92", {}},
    };
    bootGame(Consent::NotAsked);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wallet().setCoins(62);
        drive(std::string(c.debits.empty() ? "pref ArrivalMark delete\n" : "pref ArrivalMark string switch-1\n") +
              "pref CoinDebits delete\n" + c.prefs);
        DeviceProfile device;
        coins::readDevice(device, "bob");
        ASSERT_EQ(device.debits.size(), c.debits.size());
        for (const auto& [id, coins] : device.debits) {
            EXPECT_TRUE(id.starts_with(arrivalPrefix)) << id;
            EXPECT_EQ(coins, c.debits.begin()->second);
        }
        EXPECT_EQ(device.Coins, 62);
        for (const char* gone : {"ArrivalBase", "ArrivalSentBase", "ArrivalSpentBase", "ArrivalSentSpentBase"})
            EXPECT_FALSE(storedProfile().preferences.contains(gone)) << gone;
        coins::readDevice(device, "bob");
        EXPECT_EQ(device.debits.size(), c.debits.size()) << "named once";
    }
}

// Coins that the game gives in play are credited at the device's next places in the write that gives them, among its
// own purchases while it keeps no credits, as on a device that came over by a switch before its first merge.
TEST(CoinBook, CoinsGivenInPlayAreCreditedAtTheDevicesNextPlaces) {
    bootGame(Consent::NotAsked);
    const auto ownGiven = [] {
        DeviceProfile device;
        coins::readDevice(device, "");
        return std::ranges::count_if(device.ownPurchases,
                                     [](const auto& credit) { return credit.first.starts_with(givenCoinsPrefix); });
    };
    grantRewards({{GameRewardType::Coin, 20}});
    EXPECT_FALSE(coins::keepsCredits());
    EXPECT_EQ(ownGiven(), 1) << "kept among the device's own";
    coins::startCredits({{"o1", 100}});
    grantRewards({{GameRewardType::Coin, 20}, {GameRewardType::Swap, 1}});
    grantRewards({{GameRewardType::Coin, 15}});
    const CoinCredits credits = held().value_or(CoinCredits{});
    ASSERT_EQ(credits.size(), 2u);
    const auto& [given, coins] =
        *std::ranges::find_if(credits, [](const auto& credit) { return credit.first != "o1"; });
    EXPECT_TRUE(given.starts_with(givenCoinsPrefix) && given.ends_with("-0-55")) << given;
    EXPECT_EQ(coins, 55) << "with those given before the device kept credits";
    EXPECT_TRUE(std::get<std::string>(storedProfile().preferences.at("CoinCredits")).find(given) != std::string::npos)
        << "written with the balance";

    StoredProfile next = storedProfile();
    coins::leaveBehind("alice", next.preferences);
    coins::arrive(next.preferences);
    replaceProfile(next);
    ASSERT_TRUE(runUntil([] { return !screens().names().empty(); }));
    grantRewards({{GameRewardType::Coin, 10}});
    EXPECT_EQ(ownGiven(), 1) << "among its own before the first merge after a switch";
    coins::take({.coins = 510, .credits = {{"o2", 40}}}, {});
    grantRewards({{GameRewardType::Coin, 5}});
    const CoinCredits merged = held().value_or(CoinCredits{});
    // The run after the switch gave its first coins before it met the row, at a series drawn for it, and goes on with
    // that series.
    EXPECT_TRUE(std::ranges::any_of(merged, [](const auto& credit) { return credit.first.ends_with("-10-15"); }));
}

// A merge that keeps the device's own coin statistics counts among the coins bought what the union brought of
// purchases, and not the coins that the player was given on another device, which the balance takes all the same.
TEST(CoinBook, AMergeCountsNoCoinsGivenOnAnotherDeviceAsBought) {
    bootGame(Consent::NotAsked);
    coins::startCredits({});
    wallet().setCoins(40);
    prefs::PurcahseedCoinStatus.set(0);
    // A row whose balance was written outside the ledger: the device's stands, with what the row's credits name on top.
    ProfileRow row;
    row.Unique_Id = "alice";
    row.Gold = 530;
    row.credits = CoinCredits{{"o2", 100}, {givenCoinsCredit("tablet", 0, 30), 30}};
    DeviceProfile device;
    coins::readDevice(device, row.Unique_Id);
    const CoinPlan plan = mergeCoinsOnSave(row, device, {});
    ASSERT_EQ(plan.statistics, CoinPlan::Statistics::kept);
    ASSERT_EQ(plan.creditedGiven, 30);
    coins::take(plan, row);
    EXPECT_EQ(wallet().coins(), 170);
    EXPECT_EQ(prefs::PurcahseedCoinStatus.get(), 100) << "the tablet's gift counted as bought";
}

// What a row says its folded series gave is the cloud's to write, up to the largest count it holds: the statistics
// count what the merge added over it, never less for a count that large.
TEST(CoinBook, TheStatisticsCountWhatAMergeAddedOverTheLargestFoldedCounts) {
    bootGame(Consent::NotAsked);
    ProfileRow row{.Unique_Id = "row-id", .Gold = 100, .FreeCoins = 100, .credits = CoinCredits{}, .coinBase = 100};
    row.foldedBelow = {{std::string(foldedGiven), INT32_MAX}, {std::string(foldedSpent), INT32_MAX}};
    coins::take({.coins = 130,
                 .credits = {{givenCoinsCredit("A", 0, 30), 30}},
                 .statistics = CoinPlan::Statistics::addedToRow,
                 .ledgerOf = "row-id"},
                row);
    EXPECT_EQ(prefs::FreeCoinStatus.get(), 130);
    EXPECT_EQ(prefs::SpentCoinStatus.get(), 0);
}

// The series of a folder's places stays with the computer and the folder that drew it, and one from before that bound
// it stays with the folder that holds it; on another computer the folder books at a series of its own.
TEST(CoinBook, CoinsGivenInPlayKeepTheirSeriesOnlyOnTheComputerThatDrewIt) {
    bootGame(Consent::NotAsked);
    coins::startCredits({});
    const auto given = [] {
        std::vector<std::string> names;
        for (const auto& [name, coins] : held().value_or(CoinCredits{}))
            if (name.starts_with(givenCoinsPrefix)) names.push_back(name);
        return names;
    };
    const auto seriesOf = [](const std::string& name) {
        return name.substr(0, name.find('-', givenCoinsPrefix.size()));
    };
    grantRewards({{GameRewardType::Coin, 20}});
    ASSERT_EQ(given().size(), 1u);
    const std::string first = seriesOf(given()[0]);

    engine::StringPref{"GivenCoinsSeriesOf"}.erase();
    grantRewards({{GameRewardType::Coin, 10}});
    EXPECT_EQ(given(), std::vector<std::string>{first + "-0-30"}) << "a folder from before keeps its series";

    DevicePort::local().machineName = "another computer";
    grantRewards({{GameRewardType::Coin, 5}});
    const std::vector<std::string> names = given();
    ASSERT_EQ(names.size(), 2u);
    const std::string& other = names[0] == first + "-0-30" ? names[1] : names[0];
    EXPECT_NE(seriesOf(other), first);
    EXPECT_TRUE(other.ends_with("-0-5")) << other;
}

// A balance that holds places of this folder's series beyond its next one, even a single place (one coin given by the
// folder that this one was put back over from a backup made while the game ran), leaves the next coins to a series of
// their own, where they would fall on the place that the balance holds and count once with it.
TEST(CoinBook, ABalanceOnePlaceAheadOfTheFoldersSeriesLeavesItsNextCoinsASeriesOfTheirOwn) {
    bootGame(Consent::NotAsked);
    coins::startCredits({});
    grantRewards({{GameRewardType::Coin, 20}});
    const CoinCredits before = held().value_or(CoinCredits{});
    ASSERT_EQ(before.size(), 1u);
    const std::string given = before.begin()->first;
    ASSERT_TRUE(given.ends_with("-0-20")) << given;
    const std::string series = given.substr(0, given.size() - std::string_view("0-20").size());
    coins::take({.coins = wallet().coins() + 1, .credits = {{series + "0-21", 21}}}, {});
    grantRewards({{GameRewardType::Coin, 5}});
    const CoinCredits after = held().value_or(CoinCredits{});
    EXPECT_EQ(after.size(), 2u) << "the place that the balance held and the next coins' own series";
    EXPECT_TRUE(after.contains(series + "0-21"));
    EXPECT_FALSE(std::ranges::any_of(after, [&](const auto& credit) {
        return credit.first.starts_with(series) && credit.first != series + "0-21";
    }));
}

// Two saves of the ledger in flight, each claiming the series that the folder held when it was made: the first's
// answer says that the row holds the claim of its own series, never of the one that the folder went over to since,
// which only the second's answer claims.
TEST(CoinBook, ASavesAnswerClaimsOnlyTheSeriesThatTheSaveCarried) {
    bootGame(Consent::NotAsked);
    coins::startCredits({});
    const engine::StringPref series{"GivenCoinsSeries"}, claim{"GivenCoinsClaim"};
    series.set("first");
    const CoinPlan plan{.coins = 10};
    const auto save = [&] {
        UpdateItemRequest request{"pf_userprofile", {{"Unique_Id", "p"}}, "SET Gold = :gold"};
        return coins::addToSave(request, {.Unique_Id = "p"}, plan, true);
    };
    const std::string firstClaim = save();
    EXPECT_EQ(firstClaim, "first");
    // A merge found another launch's claim of the first series: the folder goes on with one of its own.
    series.set("second");
    const std::string secondClaim = save();

    EXPECT_FALSE(coins::answered({}, plan, firstClaim));
    EXPECT_FALSE(claim.exists()) << "the row holds no claim of the series that the folder books at now";
    EXPECT_FALSE(coins::answered({}, plan, secondClaim));
    EXPECT_TRUE(claim.exists());
}

TEST(CoinBook, AGrantIsPaidOnceItsSaveHasLandedAndNeverWhenItWasRefused) {
    const CoinPlan plan{.coins = 100,
                        .credits = {{"o1", 60}},
                        .grant = 50,
                        .grantReceipt = "grant-x-0-50",
                        .grantCredits = {{"grant-x-0-50", 50}}};
    struct Case {
        const char* name;
        CloudFault answer;
        bool refused;
        int coins;
        bool notedStill;
    } cases[] = {
        {"landed", CloudFault::None, false, 150, false},
        {"another device took it", CloudFault::ConditionFailed, true, 100, false},
        {"no answer", CloudFault::Network, false, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootGame(Consent::NotAsked);
        coins::take(plan, {});
        ASSERT_EQ(wallet().coins(), 100);
        const int recorded = grantsRecorded();
        coins::saving(plan, true);
        EXPECT_EQ(drive("pref GrantUnderWay")["value"], "grant-x-0-50");
        EXPECT_EQ(coins::answered({{c.answer}}, plan, ""), c.refused);
        EXPECT_EQ(wallet().coins(), c.coins);
        EXPECT_EQ(held()->contains("grant-x-0-50"), c.coins == 150);
        EXPECT_EQ(grantsRecorded() - recorded, c.coins == 150 ? 1 : 0) << "a paid grant is a purchase";
        EXPECT_EQ(drive("pref GrantUnderWay")["value"].is_null(), !c.notedStill);
    }

    // A game stopped after the save landed finds the receipt among the row's credits at its next merge: paid there,
    // as at once, and only once.
    bootGame(Consent::NotAsked);
    coins::take(plan, {});
    coins::saving(plan, true);
    const int recorded = grantsRecorded();
    CoinPlan found = plan;
    found.coins = 150;
    found.credits.emplace("grant-x-0-50", 50);
    found.leaveGrant();
    for (int merge = 0; merge < 2; ++merge) coins::take(found, {});
    EXPECT_EQ(wallet().coins(), 150);
    EXPECT_EQ(grantsRecorded() - recorded, 1);
    EXPECT_TRUE(drive("pref GrantUnderWay")["value"].is_null());
}

// What the balance came to include while the save that takes a grant was on its way, a purchase, stays with it once the
// grant is paid: the next merge, which finds that purchase logged, does not pay it again.
TEST(CoinBook, WhatTheBalanceTookInWhileAGrantsSaveWasOnItsWayStaysWithItWhenTheGrantIsPaid) {
    bootGame(Consent::NotAsked);
    const CoinPlan plan{.coins = 100,
                        .credits = {{"o1", 60}},
                        .grant = 50,
                        .grantReceipt = "grant-x-0-50",
                        .grantCredits = {{"grant-x-0-50", 50}}};
    coins::take(plan, {});
    coins::saving(plan, true);
    wallet().add(100);
    coins::notePurchase("o2", 100);
    EXPECT_FALSE(coins::answered({}, plan, ""));
    EXPECT_EQ(wallet().coins(), 250);
    EXPECT_EQ(held(), (CoinCredits{{"o1", 60}, {"o2", 100}, {"grant-x-0-50", 50}}));

    DeviceProfile device;
    coins::readDevice(device, "p");
    const ProfileRow row{.Unique_Id = "p", .Gold = 150, .credits = CoinCredits{{"o1", 60}, {"grant-x-0-50", 50}}};
    EXPECT_EQ(mergeCoinsOnSave(row, device, {{"o1", 60}, {"o2", 100}}).coins, 250) << "the purchase counted twice";
}

// What the ledger owes (two devices spent the same coins apart) goes into every merge with the device's balance, which
// owes it still where that balance wins: where the row's balance was written outside the ledger, and where the balance
// joins another account's row. Coins given later pay it first.
TEST(CoinBook, WhatTheLedgerOwesGoesIntoTheMergeAndStaysOwed) {
    const std::string spent = seriesCredit(spentCoinsPrefix, "A", 0, 50), given = givenCoinsCredit("A", 0, 30);
    struct Case {
        const char* name;
        ProfileRow row;
        int coins, debt;
    } cases[] = {
        {"a row written outside the ledger", {.Unique_Id = "row-id", .Gold = 70, .credits = CoinCredits{}}, 0, 20},
        {"another account's row",
         {.Unique_Id = "other", .Gold = 100, .credits = CoinCredits{}, .coinBase = 100},
         80,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootGame(Consent::NotAsked);
        coins::take({.coins = 0, .credits = {{given, 30}}, .debits = {{spent, 50}}, .debt = 20, .ledgerOf = "row-id"},
                    {});
        ASSERT_EQ(wallet().coins(), 0);
        DeviceProfile device;
        coins::readDevice(device, c.row.Unique_Id);
        const CoinPlan plan = mergeCoinsOnSave(c.row, device, {});
        EXPECT_EQ(plan.coins, c.coins);
        EXPECT_EQ(plan.debt, c.debt);
        coins::take(plan, c.row);
        wallet().give(15);
        EXPECT_EQ(wallet().coins(), std::max(c.coins - c.debt + 15, 0));
    }
}

TEST(CoinBook, ASaveCarriesTheCreditsAndTakesAGrantOnlyFromTheRowItRead) {
    const ProfileRow read{.Unique_Id = "p", .CoinsToAdd = 50, .GrantReceipt = "grant-a-0-10", .GrantPlaced = "mark"};
    const CoinPlan plan{.coins = 80,
                        .credits = {{"o1", 60}},
                        .grant = 50,
                        .grantReceipt = "grant-b-0-50",
                        .grantCredits = {{"grant-b-0-50", 50}}};
    const auto save = [&](bool rowRead, const CoinPlan& coins) {
        UpdateItemRequest request{"pf_userprofile", {{"Unique_Id", "p"}}, "SET Gold = :gold"};
        coins::addToSave(request, read, coins, rowRead);
        return request;
    };

    CoinPlan noGrant = plan;
    noGrant.leaveGrant();
    // A merge saved in another row than the one read leaves that row's grant there.
    const UpdateItemRequest elsewhere = save(false, noGrant);
    EXPECT_EQ(elsewhere.update, "SET #credits = :credits, #base = :base, Gold = :gold");
    EXPECT_FALSE(elsewhere.condition);
    EXPECT_EQ(toJson(elsewhere.values.at(":credits")), Json::parse(R"({"M": {"o1": {"N": "60"}}})"));

    const UpdateItemRequest balance = save(true, noGrant);
    EXPECT_EQ(balance.condition, "#receipt = :seen") << "no other device took a grant since the read";
    EXPECT_EQ(balance.values.at(":seen"), AttributeValue("grant-a-0-10"));

    const UpdateItemRequest taking = save(true, plan);
    EXPECT_EQ(taking.update,
              "SET #credits = :credits, #base = :base, #grant = :nothing, #receipt = :receipt, Gold = :gold");
    EXPECT_EQ(taking.condition, "#receipt = :seen AND #grant = :grant AND #placed = :placed");
    EXPECT_EQ(toJson(taking.values.at(":credits")),
              Json::parse(R"({"M": {"o1": {"N": "60"}, "grant-b-0-50": {"N": "50"}}})"));
    EXPECT_EQ(taking.values.at(":grant"), AttributeValue(50));
    EXPECT_EQ(taking.values.at(":placed"), AttributeValue("mark"));

    // A save that folds a closed series leaves its entries and its claim out of the row, over the base that takes them
    // in, and writes the debits that are left, also where none are.
    const std::string series = drawnSeries("copy", 5, "a");
    CoinPlan folding = noGrant;
    folding.debits = {{seriesCredit(spentCoinsPrefix, series, 0, 20), 20}};
    folding.base = 40;
    folding.folded = {series};
    folding.foldedBelow = {{series, 5}, {"copy", 0}, {std::string(foldedSpent), 20}};
    const UpdateItemRequest folds = save(true, folding);
    EXPECT_EQ(folds.update,
              "SET #credits = :credits, #base = :base, #debits = :debits, #folded = :folded, Gold = :gold REMOVE "
              "#foldedClaim0");
    EXPECT_EQ(folds.names.at("#foldedClaim0"), "CoinSeriesClaim-" + series);
    EXPECT_EQ(folds.values.at(":base"), AttributeValue(20)) << "80 coins, 60 of them bought, the 20 spent taken in";
    EXPECT_EQ(toJson(folds.values.at(":debits")), Json::parse(R"({"M": {}})"));
    EXPECT_EQ(toJson(folds.values.at(":folded")),
              Json::parse(R"({"M": {"copy": {"N": "0"}, "copy.5.a": {"N": "5"}, "spent": {"N": "20"}}})"));
}

// The operators' placement of a grant: on a row that holds none, a placement of its own; added to one that waits, its
// listed placements grow, and to one placed without a list, its series; each goes only on the row as it was read.
TEST(CoinBook, EachPlacementOfAGrantIsListedAndGoesOnlyOnTheRowAsRead) {
    engine::TemporaryFolder folder;
    const RestoredFolders restored;
    setCloudFolder(folder.path());
    EmbeddedTables& tables = EmbeddedCloud::instance().tables();
    const auto row = [&] { return *tables.getItem({"pf_userprofile", {{"Unique_Id", "p"}}}).item; };
    const auto place = [&](std::optional<int> waiting, const std::string& placed, int coins, const std::string& mark) {
        return tables.updateItem(coins::grantPlacement("p", waiting, placed, coins, mark));
    };
    EXPECT_EQ(place(std::nullopt, "", 30, "m1").error.fault, CloudFault::ConditionFailed) << "no row, no grant";
    ASSERT_TRUE(tables.putItem({"pf_userprofile", {{"Unique_Id", "p"}, {"CoinsToAdd", 0}}}).ok());
    ASSERT_TRUE(place(0, "", 30, "m1").ok());
    EXPECT_EQ(row().at("GrantPlaced"), AttributeValue("m1=30"));
    EXPECT_EQ(place(0, "", 5, "m2").error.fault, CloudFault::ConditionFailed) << "read before the first was placed";
    ASSERT_TRUE(place(30, "m1=30", 7, "m2").ok());
    EXPECT_EQ(row().at("CoinsToAdd"), AttributeValue(37));
    EXPECT_EQ(row().at("GrantPlaced"), AttributeValue("m1=30|m2=7"));
    EXPECT_EQ(place(30, "m1=30", 1, "m3").error.fault, CloudFault::ConditionFailed) << "read before the second";

    // A grant set by hand, whose list does not add up, grows as one series.
    ASSERT_TRUE(
        tables.putItem({"pf_userprofile", {{"Unique_Id", "p"}, {"CoinsToAdd", 50}, {"GrantPlaced", "m1=30"}}}).ok());
    ASSERT_TRUE(place(50, "m1=30", 30, "m4").ok());
    EXPECT_EQ(row().at("CoinsToAdd"), AttributeValue(80));
    EXPECT_EQ(row().at("GrantPlaced"), AttributeValue("m1=30"));
}

// Purchases that leave for the log while another sending is on its way go once each, and one that the log holds by
// its order id already (its row landed, and the game stopped before it knew) is not put again.
TEST(CoinBook, EachPurchaseOnItsWayReachesItsBuyersLogOnce) {
    bootOnAFreshCloud(Consent::Given);
    ASSERT_TRUE(runUntil([] { return prefs::NewAWSCoinsUpdate.get() == 1; }, 10));
    runFor(2.5f);
    const std::string id = profile().UniqueId;
    drive(fmt::format(R"(cloud put pf_purchasedetails_new {{"Unique_Id": "{}", "Id": 1, "OrderId": "o-landed"}})", id));
    coins::noteToLog(logRow(id, "o-landed", 40));
    for (int purchase = 0; purchase < 3; ++purchase) {
        PurchaseRecords::Instance().InsertPurchaseData({.Sku = "com.wendlow.puffmere.coin1", .Price = "0.99"});
        runFrames(1);
    }
    ASSERT_TRUE(runUntil([] { return coins::purchasesToLog().empty(); }, 10));
    const Json rows = drive("cloud rows pf_purchasedetails_new Unique_Id=" + id)["rows"];
    ASSERT_EQ(rows.size(), 4u) << rows.dump();
    std::set<int> numbers;
    for (const Json& row : rows) numbers.insert(row["Id"].get<int>());
    EXPECT_EQ(numbers.size(), 4u) << "each under a number of its own";
}

// Coins spent, given and taken reach the disk with what names them: wherever the game is killed, the next start finds
// each change of the balance with its entry in the device's ledger, or neither, so that no merge gives back coins
// spent.
TEST(CoinBook, EachChangeOfTheBalanceReachesTheDiskWithItsName) {
    bootGame();
    drive("coins 60");
    engine::finishWrites();
    DiskCopies kills;
    kills.keep();
    ASSERT_TRUE(wallet().spend(25));
    wallet().give(5);
    wallet().trade(-10);
    engine::finishWrites();
    kills.stop();
    ASSERT_EQ(wallet().coins(), 30);
    const auto sum = [](const Json& entries, std::string_view prefix) {
        int total = 0;
        for (const auto& [id, coins] : entries.items())
            if (id.starts_with(prefix)) total += coins.get<int>();
        return total;
    };
    for (const std::filesystem::path& folder : kills.folders()) {
        SCOPED_TRACE(folder.filename());
        const Json book = driveProgram(folder, "wait 1\ncredits", "--offline").back();
        const Json& credits = book["credits"].is_null() ? book["ownPurchases"] : book["credits"];
        EXPECT_EQ(book["balance"], 60 - sum(book["debits"], spentCoinsPrefix) + sum(credits, givenCoinsPrefix) -
                                       sum(book["debits"], takenCoinsPrefix))
            << book.dump();
    }
}

// A ledger below none (two devices spent the same coins apart) shows none, and the coins that come next pay what it
// owes first: given in play, or bought.
TEST(CoinBook, CoinsThatComeWhileTheLedgerOwesPayItFirst) {
    bootGame();
    drive("coins 0");
    const engine::IntPref debt{"CoinDebt"};
    debt.set(20);
    wallet().give(15);
    EXPECT_EQ(wallet().coins(), 0);
    EXPECT_EQ(debt.get(), 5);
    wallet().give(8);
    EXPECT_EQ(wallet().coins(), 3);
    EXPECT_FALSE(debt.exists());

    coins::setBalance(0);
    debt.set(30);
    wallet().add(100);
    coins::notePurchase("order-1", 100);
    EXPECT_EQ(wallet().coins(), 70);
    EXPECT_FALSE(debt.exists());
    EXPECT_FALSE(wallet().spend(71));
}

// The driver's `coins` sets the balance to what it says, also on a device whose ledger owed coins: the coins that come
// next are the player's, and the merges that follow do not take what it owed off again.
TEST(CoinBook, ABalanceSetFromOutsideOwesNothingOfWhatTheLedgerOwedBefore) {
    bootGame();
    drive("coins 0");
    engine::IntPref{"CoinDebt"}.set(20);
    drive("coins 100");
    DeviceProfile device;
    coins::readDevice(device, "");
    EXPECT_EQ(device.debt, 0) << "what every merge takes off the balance";
    wallet().give(5);
    EXPECT_EQ(wallet().coins(), 105);
}

}  // namespace
}  // namespace puffmere
