#include "backend/data_base_manager.h"
#include "core/preference_keys.h"
#include "core/touch_gate.h"
#include "core/wallet.h"
#include "core/window_stack.h"
#include "engine/storage/disk_files.h"
#include "engine/storage/safe_file.h"
#include "locale/locale_manager.h"
#include "platform/embedded_cloud.h"
#include "platform/local_device.h"
#include "platform/local_store.h"
#include "save/saved_files.h"
#include "shop/store/in_app_data_manager.h"
#include "shop/store/in_app_rewards.h"
#include "shop/store/store_purchase_manager.h"
#include "support/game.h"
#include "support/kills.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::Pair;

const std::string small = "com.wendlow.puffmere.coin1", large = "com.wendlow.puffmere.coin2";
constexpr int startCoins = 15;

class Purchase : public testing::Test {
protected:
    void SetUp() override {
        InAppDataManager::OnPurchaseCompleted.subscribe(
            forever(), [this](const std::string& sku, bool granted) { answers.emplace_back(sku, granted); });
        bootGame();
        ASSERT_TRUE(runUntil([] { return StorePurchaseManager::Instance().IsInitialized(); }));
    }

    static void ask(std::string_view sku) {
        InAppDataManager::Instance().PurchaseProduct(sku);
        ASSERT_TRUE(runUntil([] { return StorePort::local().isAsking(); }));
    }

    static void buy(std::string_view sku) {
        ask(sku);
        drive("tap btn-store-buy\nwait 1.2");
    }

    std::vector<std::pair<std::string, bool>> answers;
};

int countOf(const std::string& text, std::string_view word) {
    int count = 0;
    for (size_t at = text.find(word); at != text.npos; at = text.find(word, at + 1)) ++count;
    return count;
}

int loggedPurchases(const fs::path& folder) {
    return countOf(DataEncryptor::Decrypt(readFile(folder / "PurchaseDetails.dat").value()).value(),
                   "<PurchasedProduct");
}

// The store hears that a purchase was delivered only once its grant is on the disk, also while the writer is busy with
// other saves: a kill before leaves the store to deliver it again, and one after finds it granted.
TEST_F(Purchase, TheStoreIsToldOnlyOnceTheGrantIsOnTheDisk) {
    setFileSyncing(true);
    const fs::path log = dataFolder() / "PurchaseDetails.dat";
    const Tracked watcher;
    StorePort::local().delivered.subscribe(&watcher, [](const Delivery&) {
        for (int file = 0; file < 4; ++file)
            ASSERT_TRUE(replaceFile(dataFolder() / fmt::format("large-{}", file), std::string(32 << 20, 'x')));
    });
    std::optional<bool> grantOnTheDisk;
    Application::frameEnded.subscribe(&watcher, [&] {
        const auto& books = StorePort::local().books();
        if (grantOnTheDisk || books.empty() || !books.back().confirmed) return;
        grantOnTheDisk = engine::readDisk(log) == readFile(log) && loggedPurchases(dataFolder()) == 1;
    });
    buy(small);
    ASSERT_TRUE(runUntil([&] { return grantOnTheDisk.has_value(); }));
    EXPECT_TRUE(*grantOnTheDisk) << "confirmed before the disk had the grant";
    Application::frameEnded.unsubscribe(&watcher);
}

// The data folder is copied after every single change of the disk, and the game is started twice from each copy.
// The thanks start at the balance before the purchase and count it up by an eighth of the coins as each of the eight
// flying coins lands, the last one bringing the balance with the purchase.
TEST_F(Purchase, TheThanksCountTheBalanceUpAsTheCoinsLand) {
    drive("coins 1000");
    buy(small);
    ASSERT_TRUE(runUntil([] { return windows().PeekWindowName() == "p_inappSuccess"; }));
    const int added = wallet().coins() - 1000;
    ASSERT_GE(added, 8);
    std::vector<std::string> expected;
    for (int landed = 0; landed < 8; ++landed) expected.push_back(groupDigits(1000 + landed * (added / 8)));
    expected.push_back(groupDigits(1000 + added));

    std::vector<std::string> shown{textOf("Coinbar/Amount")};
    EXPECT_TRUE(runUntil(
        [&] {
            if (const std::string now = textOf("Coinbar/Amount"); now != shown.back()) shown.push_back(now);
            return shown.back() == expected.back();
        },
        8));
    EXPECT_EQ(shown, expected);
}

// Where two devices spent the same coins apart, the coins bought pay what the ledger owes first: the thanks count up
// from the balance shown before, none, to the one after, and never show a balance below none.
TEST_F(Purchase, TheThanksOfCoinsThatPayWhatTheLedgerOwesCountUpFromNone) {
    drive("coins 0");
    // Another device of the account spent 10 of the same coins meanwhile.
    const engine::StringPref debits{"CoinDebits"};
    debits.set(debits.get() + "|spent-apart-0-10=10");
    drive("pref CoinDebt int 10");
    buy(small);
    ASSERT_TRUE(runUntil([] { return windows().PeekWindowName() == "p_inappSuccess"; }));
    ASSERT_EQ(wallet().coins(), 20) << "30 coins, 10 of which paid what the ledger owed";
    std::vector<std::string> shown{textOf("Coinbar/Amount")};
    EXPECT_TRUE(runUntil(
        [&] {
            if (const std::string now = textOf("Coinbar/Amount"); now != shown.back()) shown.push_back(now);
            return shown.back() == "20";
        },
        8));
    EXPECT_EQ(shown.front(), "0");
    for (size_t at = 1; at < shown.size(); ++at) EXPECT_GT(std::stoi(shown[at]), std::stoi(shown[at - 1])) << at;
}

TEST_F(Purchase, GrantsExactlyOnceWhereverTheGameIsKilled) {
    // A bundle has coins and powers in one file, infinite lives in another, and its log entry in a third.
    ask("com.wendlow.puffmere.startupofferbundle1");
    // While the copies are taken every write is made at once, so only those on their way now are waited for.
    finishWrites();
    DiskCopies kills;
    kills.keep();
    drive("tap btn-store-buy\nwait 1.2");
    kills.stop();
    ASSERT_GE(kills.folders().size(), 8u);

    for (const fs::path& folder : kills.folders()) {
        SCOPED_TRACE(folder.filename());
        const int paid = fs::exists(folder / "store.json") ? 1 : 0;
        EXPECT_EQ(paid, folder != kills.folders().front());
        for (int launch = 0; launch < 2; ++launch) {
            const auto said = driveProgram(folder, "wait 5\nstate\npref InfiniteEnergyEndTime",
                                           fmt::format("--now {}", testEpoch + 60));
            EXPECT_EQ(said[1]["coins"], startCoins + paid * 60);
            EXPECT_EQ(said[1]["powers"]["4"], 3 + paid * 2);
            if (paid) EXPECT_NEAR(std::stod(said[2]["value"].get<std::string>()), testEpoch + 7200, 100);
            EXPECT_EQ(loggedPurchases(folder), paid);
            EXPECT_EQ(countOf(readFile(folder / "store.json").value_or(""), R"("confirmed": true)"), paid);
        }
    }
}

TEST_F(Purchase, IsConfirmedOnlyOnceTheDiskHasTakenTheGrant) {
    ask(small);
    drive("tap btn-store-buy\nwait 0.5");
    const fs::path obstacle = dataFolder() / "unfinished-save.new";
    fs::create_directory(obstacle);
    runFor(1);
    EXPECT_EQ(wallet().coins(), startCoins + 30);
    EXPECT_EQ(StorePort::local().unconfirmedCount(), 1);

    // The coins must not reach the disk later without the note that they were granted.
    fs::remove(obstacle);
    ASSERT_TRUE(wallet().spend(5));
    const TemporaryFolder copy;
    finishWrites();
    fs::copy(dataFolder(), copy.path(), fs::copy_options::recursive);
    EXPECT_EQ(driveProgram(copy.path(), "wait 5\nstate")[1]["coins"], startCoins + 25);
}

TEST_F(Purchase, ACancelOrARefusalGrantsNothingAndAnswersOnce) {
    ask(small);
    drive("back\nwait 1.2");
    ask(large);
    StorePort::local().failing = true;
    drive("tap btn-store-buy\nwait 1.2");
    EXPECT_THAT(answers, ElementsAre(Pair(small, false), Pair(large, false)));

    InAppDataManager::Instance().PurchaseProduct("no.such.product");
    EXPECT_EQ(answers.size(), 3u) << "at once";
    EXPECT_TRUE(touchGate().isTouchAvailable());
    EXPECT_EQ(wallet().coins(), startCoins);
    EXPECT_TRUE(windows().empty());
}

TEST_F(Purchase, ADeliveryThatASecondPurchaseHasOvertakenGrantsItsOwnProduct) {
    ask(small);
    StorePort::local().latency = 20;
    drive("tap btn-store-buy\nwait 16");
    EXPECT_TRUE(touchGate().isTouchAvailable());
    StorePort::local().latency = 0;
    ask(large);
    runFor(6);
    EXPECT_EQ(wallet().coins(), startCoins + 30);
    drive("tap btn-store-buy\nwait 1.2");
    EXPECT_EQ(wallet().coins(), startCoins + 130);
    EXPECT_THAT(answers, ElementsAre(Pair(small, true), Pair(large, true)));
    EXPECT_EQ(StorePort::local().unconfirmedCount(), 0);
    EXPECT_THAT(InAppDataManager::Instance().OrderReceiptId, testing::StartsWith("LOCAL."));
}

TEST_F(Purchase, WhatIsOwnedComesBackOnANewInstallationAndIsLoggedOnce) {
    for (const std::string_view sku : {products::removeAds, products::extraTime}) {
        buy(sku);
        tapButton("btn-ok");
    }
    EXPECT_EQ(wallet().coins(), startCoins + 25);

    const TemporaryFolder fresh;
    fs::copy(LocalStore::file(), fresh.path());
    for (int launch = 0; launch < 2; ++launch) {
        const auto said = driveProgram(fresh.path(), "pref GDPRComply int 1\nwait 5\npref IfRemovedAds\nstate");
        EXPECT_EQ(said[2]["value"], 1);
        EXPECT_EQ(said[3]["coins"], startCoins);
        // Nothing but the invitation to connect, which every second launch brings.
        EXPECT_EQ(said[3]["popups"], launch == 0 ? Json::array() : Json::array({"p_FB_Login"}));
        EXPECT_EQ(loggedPurchases(fresh.path()), 1);
        const std::string game = DataEncryptor::Decrypt(readFile(fresh.path() / "GameData.dat").value()).value();
        EXPECT_EQ(countOf(game, R"(<ExtraTimeInApp value="1")"), 1);
    }

    InAppDataManager::Instance().RestoreInAppData();
    runFor(1);
    EXPECT_EQ(textOf("txt-main-msg"), "Your purchases have been restored.");
    EXPECT_EQ(gameData().purchases.GetTotalPurchase(), 2);
}

TEST_F(Purchase, ADebugBuildNeedsNoStore) {
    InAppDataManager::skipsStore = true;
    const int requests = StorePort::local().requestCount();
    InAppDataManager::Instance().PurchaseProduct(small);
    runFor(1.1f);
    EXPECT_EQ(wallet().coins(), startCoins + 30);
    // The account's id and the purchase's count, then a draw of this device's.
    EXPECT_THAT(InAppDataManager::Instance().OrderReceiptId,
                testing::MatchesRegex(DataBaseManager::GetShortUniqueId() + "-0-[0-9a-f]{8}"));
    EXPECT_EQ(StorePort::local().requestCount(), requests);
}

// A purchase refreshes the paying player's row once: at once, and not again with the profile's save that follows the
// purchase's row in the log. A row that did not stand is sent again by that save.
TEST_F(Purchase, SendsThePayingPlayersRowOncePerPurchase) {
    ASSERT_TRUE(runUntil([] { return prefs::NewAWSCoinsUpdate.get() == 1; }, 10));
    runFor(2);
    const auto payingRowsSent = [](std::string_view sku, std::string_view fails) {
        drive(fmt::format("cloud fail {} PutItem pf_payinguserdetails", fails));
        EmbeddedCloud::instance().takeRequests();
        buy(sku);
        runFor(5);
        const std::vector<std::string> sent = EmbeddedCloud::instance().takeRequests();
        EXPECT_EQ(drive("cloud rows pf_payinguserdetails")["rows"][0]["TotalInAppCount"],
                  drive("purchases")["purchases"].size());
        return std::ranges::count_if(
            sent, [](const std::string& each) { return each.starts_with("PutItem pf_payinguserdetails"); });
    };
    EXPECT_EQ(payingRowsSent(small, "0"), 1);
    EXPECT_EQ(payingRowsSent(large, "0"), 1);
    EXPECT_EQ(payingRowsSent(small, "1"), 2);
}

// A purchase paid while the game was away is granted as the store delivers it, once, and confirmed.
TEST_F(Purchase, APendingPurchaseIsGrantedOnceAndConfirmed) {
    const Json booked = drive("store pending " + small);
    ASSERT_EQ(booked["transactions"].size(), 1u);
    EXPECT_EQ(booked["transactions"][0]["confirmed"], false);
    runFor(1.5f);
    EXPECT_EQ(wallet().coins(), startCoins + 30);
    EXPECT_EQ(drive("store list")["transactions"][0]["confirmed"], true);
    EXPECT_EQ(drive("purchases")["purchases"].size(), 1u);

    // One that the next start finds on the books.
    const TemporaryFolder data;
    const std::string script = "pref GDPRComply int 1\nstore pending " + large + "\nwait 5\nstate\nstore list";
    const auto first = driveProgram(data.path(), script);
    EXPECT_EQ(first[3]["coins"], startCoins + 100);
    EXPECT_EQ(first[4]["transactions"][0]["confirmed"], true);
    EXPECT_EQ(driveProgram(data.path(), "wait 5\nstate")[1]["coins"], startCoins + 100);
}

// Bought while the device is offline: granted and logged without the network, once, and confirmed by the next start.
TEST(OfflinePurchase, IsGrantedAndLoggedOnceWithoutTheNetwork) {
    const TemporaryFolder data;
    const std::string options = "--cloud-dir '" + (data.path() / "cloud").string() + "'";
    const auto offline = driveProgram(
        data.path(), "pref GDPRComply int 1\nwait 4\nonline off\nstore pending " + small + "\nwait 2\nstate\npurchases",
        options);
    EXPECT_EQ(offline[5]["coins"], startCoins + 30);
    EXPECT_EQ(offline[6]["purchases"].size(), 1u);
    const auto next = driveProgram(data.path(), "wait 5\nstate\npurchases\nstore list", options);
    EXPECT_EQ(next[1]["coins"], startCoins + 30);
    EXPECT_EQ(next[2]["purchases"].size(), 1u);
    EXPECT_EQ(next[3]["transactions"][0]["confirmed"], true);
}

// Paid while the game was closed, and the game is launched without a network: the store starts as soon as the network
// is back, and the purchase is granted then, once, and confirmed; the next launch grants nothing more.
TEST(OfflinePurchase, APendingOneAtALaunchWithoutTheNetworkIsGrantedOnceTheNetworkIsBack) {
    const TemporaryFolder data;
    const std::string cloud = "--cloud-dir '" + (data.path() / "cloud").string() + "'";
    const auto launched = driveProgram(data.path(),
                                       "pref GDPRComply int 1\nstore pending " + small +
                                           "\nwait 5\nstate\nonline on\nwait 4\nstate\nstore list\npurchases",
                                       "--offline " + cloud);
    EXPECT_EQ(launched[3]["coins"], startCoins) << "the store has not reached its service yet";
    EXPECT_EQ(launched[6]["coins"], startCoins + 30);
    EXPECT_EQ(launched[7]["transactions"][0]["confirmed"], true);
    EXPECT_EQ(launched[8]["purchases"].size(), 1u);
    const auto next = driveProgram(data.path(), "wait 5\nstate\npurchases", cloud);
    EXPECT_EQ(next[1]["coins"], startCoins + 30);
    EXPECT_EQ(next[2]["purchases"].size(), 1u);
}

// The same purchase, and the data folder copied after every change of the disk from the network's return to the
// purchase's confirmation: each copy, started twice without a network that then comes back, holds it once.
TEST(OfflinePurchase, APendingOneAtALaunchWithoutTheNetworkIsGrantedOnceWhereverItsDeliveryIsKilled) {
    DevicePort::local().reachable = false;
    StorePort::local().addPaid(small, true);
    bootGame();
    runFor(4);
    ASSERT_EQ(wallet().coins(), startCoins);
    finishWrites();
    DiskCopies kills;
    kills.keep();
    DevicePort::local().reachable = true;
    ASSERT_TRUE(runUntil([] { return StorePort::local().unconfirmedCount() == 0; }, 10));
    finishWrites();
    kills.stop();
    ASSERT_EQ(wallet().coins(), startCoins + 30);
    ASSERT_GE(kills.folders().size(), 3u);

    for (const fs::path& folder : kills.folders()) {
        SCOPED_TRACE(folder.filename());
        for (int launch = 0; launch < 2; ++launch) {
            const auto said = driveProgram(folder, "wait 3\nonline on\nwait 4\nstate\nstore list", "--offline");
            EXPECT_EQ(said[3]["coins"], startCoins + 30);
            EXPECT_EQ(said[4]["transactions"][0]["confirmed"], true);
            EXPECT_EQ(loggedPurchases(folder), 1);
        }
    }
}

// The store sells what the catalogue lists, at its prices: one from an overlay is the store's too.
TEST(StoreCatalogue, ACatalogueInAnOverlayIsWhatTheStoreSells) {
    std::string catalogue = readFile(contentFolder() / "data/DataFiles/InAppData.xml").value();
    const size_t entry = catalogue.find(R"(sku="com.wendlow.puffmere.coin1")");
    ASSERT_NE(entry, catalogue.npos);
    const size_t price = catalogue.find(R"(price=")", entry) + 7;
    catalogue.replace(price, catalogue.find('"', price) - price, "$12.34");
    const TemporaryFolder overlay, data;
    fs::create_directories(overlay.path() / "data/DataFiles");
    ASSERT_TRUE(replaceFile(overlay.path() / "data/DataFiles/InAppData.xml", catalogue));
    const auto said = driveProgram(data.path(), "pref GDPRComply int 1\nwait 4\nstore list",
                                   "--content-overlay '" + overlay.path().string() + "'");
    const Json& products = said.back()["products"];
    const auto coin1 = std::ranges::find(products, Json("com.wendlow.puffmere.coin1"),
                                         [](const Json& product) { return product["id"]; });
    ASSERT_NE(coin1, products.end()) << products.dump();
    EXPECT_EQ((*coin1)["price"], "$12.34");
}

TEST(StoreStart, WaitsForConsent) {
    bootGame(Consent::NotAsked);
    runFor(5);
    EXPECT_EQ(StorePort::local().requestCount(), 0);
    tapButton("btn-agree");
    EXPECT_TRUE(runUntil([] { return StorePurchaseManager::Instance().IsInitialized(); }, 5));
}

TEST_F(Purchase, GuardedCoinsAreDecidedByTheFirstOfAnswerAndTimeOut) {
    // The cloud's own answers come after every time-out here; the test answers in their place.
    EmbeddedCloud::instance().latency = 1000;
    InAppRewards& guard = InAppRewards::Instance();
    guard.purchasedCoins = 100;
    guard.OnUserCoinsReceived(0);
    EXPECT_EQ(wallet().coins(), startCoins + 100);
    runFor(10.1f);
    guard.onCloudAnswer(0, RequestStatus::Success);
    EXPECT_EQ(wallet().coins(), startCoins);

    guard.OnUserCoinsReceived(1);
    guard.onCloudAnswer(1, RequestStatus::Exception);
    guard.OnUserCoinsReceived(2);
    guard.onCloudAnswer(2, RequestStatus::Success);
    runFor(11);
    EXPECT_EQ(wallet().coins(), startCoins + 100);
    EXPECT_EQ(prefs::PurcahseedCoinStatus.get(), 100);
    EXPECT_EQ(guard.totalRequests, 2);
}

}  // namespace
}  // namespace puffmere
