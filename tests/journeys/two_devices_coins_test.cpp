// Two devices of one account on one cloud: coins bought on one or granted to either reach the other's balance after
// its next sync, once, and no save of one sets the other's coins back. A device whose saved coins were lost takes
// the cloud's.
#include <fstream>
#include <future>
#include <map>
#include <set>

#include <fmt/ranges.h>

#include "engine/core/paths.h"
#include "support/drive.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// One account's player on a device, and the same player's second device, which starts as the first one stands.
struct Account {
    TemporaryFolder cloud, first, second;
    std::string options = "--cloud-dir " + cloud.path().string();
    std::string id;

    Account(int level, int coins, const std::string& before = "") {
        driveProgram(first.path(), fmt::format("{}progress {}\ncoins {}\nwait 8\n", before, level, coins), options);
        fs::copy(first.path(), second.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        id = profileRow(cloud.path())["Unique_Id"];
    }

    int coinsAfterSync(const fs::path& device) const {
        return driveProgram(device, "wait 8\nstate\n", options).back()["coins"];
    }
};

TEST(TwoDevices, CoinsBoughtOnOneAreInTheOthersBalanceAfterItsNextSyncOnce) {
    const Account account(12, 50);
    const Json bought = driveProgram(account.second.path(),
                                     "wait 8\npopup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\n"
                                     "wait 3\ntap btn-ok\nwait 3\nstate\n",
                                     account.options)
                            .back();
    const int balance = bought["coins"];
    ASSERT_GT(balance, 50) << bought.dump();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(account.coinsAfterSync(account.first.path()), balance) << "the device that did not buy";
        EXPECT_EQ(account.coinsAfterSync(account.second.path()), balance) << "the device that bought";
        EXPECT_EQ(profileRow(account.cloud.path())["Gold"], balance);
    }
}

// Each device's first purchase is its own, though the account, the purchase's count and the clock are the same on
// both: for a player and for a test player, whose order ids the game makes itself.
TEST(TwoDevices, CoinsBoughtOnBothReachBothOnce) {
    for (const bool tester : {false, true}) {
        SCOPED_TRACE(tester ? "a test player" : "a player");
        if (tester) setenv("PUFFMERE_TEST_ADDRESSES", "10.9.8.7", 1);
        const Account account(12, 50, tester ? "cloud address 10.9.8.7\n" : "");
        const std::string buy =
            "wait 8\npopup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\nwait 3\ntap btn-ok\nwait "
            "3\nstate\n";
        const int bought = driveProgram(account.first.path(), buy, account.options).back()["coins"].get<int>() - 50;
        EXPECT_GT(bought, 0);
        EXPECT_EQ(driveProgram(account.second.path(), buy, account.options).back()["coins"], 50 + 2 * bought);

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            for (const fs::path& device : {account.first.path(), account.second.path()})
                EXPECT_EQ(account.coinsAfterSync(device), 50 + 2 * bought);
            EXPECT_EQ(profileRow(account.cloud.path())["Gold"], 50 + 2 * bought);
        }
        unsetenv("PUFFMERE_TEST_ADDRESSES");
    }
}

TEST(TwoDevices, AGrantReachesBothDevicesOnceAndNeitherSaveTakesItBack) {
    const Account account(12, 200);
    operatorSays(account.cloud.path(), fmt::format("cloud grant 50 {}\n", account.id));
    EXPECT_EQ(account.coinsAfterSync(account.first.path()), 250) << "the device that took the grant";
    EXPECT_EQ(account.coinsAfterSync(account.second.path()), 250) << "the other one";
    EXPECT_EQ(account.coinsAfterSync(account.first.path()), 250);
    EXPECT_EQ(profileRow(account.cloud.path())["Gold"], 250);

    // Both launch at once with a grant waiting.
    operatorSays(account.cloud.path(), fmt::format("cloud grant 30 {}\n", account.id));
    auto first = std::async(std::launch::async, [&] { return account.coinsAfterSync(account.first.path()); });
    const int second = account.coinsAfterSync(account.second.path());
    EXPECT_EQ(first.get(), 280);
    EXPECT_EQ(second, 280);
    for (const fs::path& device : {account.first.path(), account.second.path()})
        EXPECT_EQ(account.coinsAfterSync(device), 280);
    const Json row = profileRow(account.cloud.path());
    EXPECT_EQ(row["Gold"], 280);
    EXPECT_EQ(row["CoinsToAdd"], 0);
}

// The same by the table proxy, where the records go on that road: each device's balance takes what the other took.
TEST(TwoDevices, ByTheTableProxyAGrantAndAPurchaseReachBothDevicesOnce) {
    setenv("PUFFMERE_CLOUD_ROAD", "proxy", 1);
    const Account account(12, 200);
    operatorSays(account.cloud.path(), fmt::format("cloud grant 50 {}\n", account.id));
    EXPECT_EQ(account.coinsAfterSync(account.first.path()), 250) << "the device that took the grant";
    const int balance = driveProgram(account.second.path(),
                                     "wait 8\npopup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\n"
                                     "wait 3\ntap btn-ok\nwait 3\nstate\n",
                                     account.options)
                            .back()["coins"];
    EXPECT_GT(balance, 250) << "the other one, with the grant and its purchase";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const fs::path& device : {account.first.path(), account.second.path()})
            EXPECT_EQ(account.coinsAfterSync(device), balance);
        EXPECT_EQ(profileRow(account.cloud.path())["Gold"], balance);
    }
    unsetenv("PUFFMERE_CLOUD_ROAD");
}

// The other device's save of its balance alone, made before its load of the session could read what this one took,
// keeps what this one took: in the row at once, and in each balance once.
TEST(TwoDevices, ABalanceSavedOnOneKeepsWhatTheOtherBoughtOrWasGranted) {
    const std::string buy =
        "wait 8\npopup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\nwait 3\ntap btn-ok\nwait 3\n"
        "state\n";
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "a grant" : "a purchase");
        const Account account(12, 200);
        if (granted) operatorSays(account.cloud.path(), fmt::format("cloud grant 50 {}\n", account.id));
        const int balance =
            driveProgram(account.second.path(), granted ? "wait 8\nstate\n" : buy, account.options).back()["coins"];
        ASSERT_GT(balance, 200);
        const Json taken = profileRow(account.cloud.path())["CoinCredits"];
        ASSERT_FALSE(taken.empty());

        // The session's load fails, and then the balance is saved.
        const Json saved =
            driveProgram(account.first.path(), "cloud fail 1 GetItem pf_userprofile\nwait 8\ncloud balance\nstate\n",
                         account.options)
                .back();
        EXPECT_EQ(saved["coins"], balance) << "the balance saved takes what it lacked";
        const Json row = profileRow(account.cloud.path());
        EXPECT_EQ(row["Gold"], balance);
        for (const auto& [id, coins] : taken.items()) EXPECT_EQ(row["CoinCredits"].value(id, Json()), coins) << id;

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            EXPECT_EQ(account.coinsAfterSync(account.first.path()), balance) << "the device that saved its balance";
            EXPECT_EQ(account.coinsAfterSync(account.second.path()), balance);
            EXPECT_EQ(profileRow(account.cloud.path())["Gold"], balance);
        }
    }
}

// Coins that the game gives in play (a box of the gift event, here while offline, after a purchase there) reach the
// account's balance once, on every device, also where the row's balance wins the next load because the other device
// moved ahead and bought meanwhile; a purchase after the sync and a relaunch keep them.
TEST(TwoDevices, CoinsGivenInPlayOnOneReachBothOnceWhileTheOtherBuys) {
    const Account account(12, 200);
    const Json given = driveProgram(account.first.path(),
                                    "wait 8\nonline off\nstore pending com.wendlow.puffmere.coin3\nwait 5\n"
                                    "grant Coin_20\nwait 1\nstate\n",
                                    account.options)
                           .back();
    ASSERT_EQ(given["coins"], 200 + 180 + 20) << given.dump();

    const std::string buy =
        "popup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\nwait 3\ntap btn-ok\nwait 3\n";
    const int bought =
        driveProgram(account.second.path(), "wait 8\n" + buy + "progress 14\nwait 1\nstate\n", account.options)
            .back()["coins"]
            .get<int>() -
        200;
    ASSERT_GT(bought, 0);
    // The other device is ahead now, so its balance is the row's at the next load of the one given the coins.
    EXPECT_EQ(account.coinsAfterSync(account.second.path()), 200 + bought);
    EXPECT_GT(profileRow(account.cloud.path())["LastUnlockedLevel"].get<int>(), 12);

    const int both = 200 + 180 + 20 + bought;
    EXPECT_EQ(account.coinsAfterSync(account.first.path()), both) << "the device given the coins";
    EXPECT_EQ(account.coinsAfterSync(account.second.path()), both) << "the device that bought";
    EXPECT_EQ(driveProgram(account.first.path(), "wait 8\n" + buy + "state\n", account.options).back()["coins"],
              both + bought);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(account.coinsAfterSync(account.first.path()), both + bought)
            << "the device given the coins, relaunched";
        EXPECT_EQ(account.coinsAfterSync(account.second.path()), both + bought) << "the device that bought";
        EXPECT_EQ(profileRow(account.cloud.path())["Gold"], both + bought);
    }
}

// The coins of a first login to a new account are given in play as well: the player's other device, which has not
// logged in, takes them from the row, and no save of it takes them out again when it buys and moves ahead.
TEST(TwoDevices, TheCoinsOfAFirstLoginReachTheOtherDeviceOnce) {
    const Account account(12, 200);
    const Json linked = driveProgram(account.first.path(), "login ann Ann\nwait 5\nstate\n", account.options).back();
    ASSERT_EQ(linked["coins"], 215) << linked.dump();

    const std::vector<Json> other = driveProgram(
        account.second.path(),
        "wait 8\nstate\npopup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\nwait 3\ntap btn-ok\n"
        "wait 3\nprogress 14\nwait 1\nstate\n",
        account.options);
    EXPECT_EQ(other[1]["coins"], 215) << "the other device, at its sync";
    const int balance = other.back()["coins"];
    ASSERT_GT(balance, 215);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(account.coinsAfterSync(account.first.path()), balance) << "the device that logged in";
        EXPECT_EQ(account.coinsAfterSync(account.second.path()), balance);
        EXPECT_EQ(profileRow(account.cloud.path())["Gold"], balance);
    }
}

// The coins that come with the purchase of no more adverts, whose product brings none of its own, reach the other
// device once, also where the other moved ahead and bought meanwhile, so that its balance is the row's.
TEST(TwoDevices, TheCoinsThatComeWithNoMoreAdvertsReachBothOnce) {
    const Account account(12, 200);
    const Json paid = driveProgram(account.first.path(),
                                   "wait 8\nonline off\nstore pending com.wendlow.puffmere.removeads\nwait 5\nstate\n",
                                   account.options)
                          .back();
    ASSERT_EQ(paid["coins"], 225) << paid.dump();
    const int bought = driveProgram(account.second.path(),
                                    "wait 8\npopup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\n"
                                    "wait 3\ntap btn-ok\nwait 3\nprogress 14\nwait 1\nstate\n",
                                    account.options)
                           .back()["coins"]
                           .get<int>() -
                       200;
    ASSERT_GT(bought, 0);
    EXPECT_EQ(account.coinsAfterSync(account.second.path()), 200 + bought);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(account.coinsAfterSync(account.first.path()), 225 + bought)
            << "the device that bought no more adverts";
        EXPECT_EQ(account.coinsAfterSync(account.second.path()), 225 + bought);
        EXPECT_EQ(profileRow(account.cloud.path())["Gold"], 225 + bought);
    }
}

// A device whose data was copied to another after it was given coins (a player's data put on a new machine while the
// old one goes on): the coins given on each after the copy count once, beside those that both held.
TEST(TwoDevices, CoinsGivenOnACopyOfTheDataCountOnceItHasSynced) {
    const Account account(12, 200);
    ASSERT_EQ(driveProgram(account.first.path(), "wait 3\ngrant Coin_20\nwait 1\n", account.options).back()["ok"],
              true);
    ASSERT_EQ(account.coinsAfterSync(account.first.path()), 220);
    const TemporaryFolder copy;
    fs::copy(account.first.path(), copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_EQ(driveProgram(account.first.path(), "wait 3\ngrant Coin_10\nwait 1\n", account.options).back()["ok"],
              true);
    ASSERT_EQ(account.coinsAfterSync(account.first.path()), 230);

    EXPECT_EQ(driveProgram(copy.path(), "wait 8\ngrant Coin_5\nwait 1\nstate\n", account.options).back()["coins"], 235);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const fs::path& device : {copy.path(), account.first.path(), account.second.path()})
            EXPECT_EQ(account.coinsAfterSync(device), 235) << device;
        EXPECT_EQ(profileRow(account.cloud.path())["Gold"], 235);
    }
}

// A cloud put back from a copy made before a grant loses the grant's coins and receipt from the row; the device that
// was paid it brings both back at its next sync, also where the row's balance wins that load because the other device
// moved ahead meanwhile, and the other device then takes them once.
TEST(TwoDevices, AGrantThatACopyPutBackLostComesBackFromTheDeviceThatWasPaidIt) {
    const Account account(12, 200);
    const TemporaryFolder copy;
    fs::copy(account.cloud.path(), copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    operatorSays(account.cloud.path(), fmt::format("cloud grant 50 {}\n", account.id));
    ASSERT_EQ(account.coinsAfterSync(account.first.path()), 250) << "the device that took the grant";

    fs::remove_all(account.cloud.path());
    fs::copy(copy.path(), account.cloud.path(), fs::copy_options::recursive);
    ASSERT_EQ(profileRow(account.cloud.path())["Gold"], 200) << "the copy from before the grant";
    driveProgram(account.second.path(), "progress 14\nwait 1\n", account.options);
    EXPECT_EQ(account.coinsAfterSync(account.second.path()), 200);

    EXPECT_EQ(account.coinsAfterSync(account.first.path()), 250) << "the device that was paid the grant";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(account.coinsAfterSync(account.second.path()), 250);
        EXPECT_EQ(account.coinsAfterSync(account.first.path()), 250);
        EXPECT_EQ(profileRow(account.cloud.path())["Gold"], 250);
    }
}

// An account whose two devices and row come from a version before the ledger, each device with coin statistics of its
// own: every device's first merge keeps its own, and once each has merged the row's statistics are the account's and
// stay, whichever device syncs, where they went back and forth with each device's save.
TEST(TwoDevices, TheCoinStatisticsFromBeforeTheLedgerSettleOnceEachDeviceHasMerged) {
    const TemporaryFolder cloud, a, c;
    const std::string options = "--cloud-dir " + cloud.path().string();
    driveProgram(a.path(), "progress 30\nlogin una Una\nwait 8\n", options);
    driveProgram(c.path(), "progress 10\nlogin una Una\nwait 10\n", options);
    driveProgram(a.path(), "wait 8\n", options);

    // Back to what the version before the ledger kept: no base and no debits in the row, and on the devices neither
    // the row whose ledger their balance is in nor the places of their coins spent, taken and handed back.
    Json row = profileRow(cloud.path());
    row.erase("CoinBase");
    row.erase("CoinDebits");
    operatorSays(cloud.path(), "cloud put pf_userprofile " + row.dump() + "\n");
    std::string before;
    for (const char* key :
         {"CoinDebits", "CoinDebt", "CoinLedgerOf", "SpentCoinsPlaced", "TakenCoinsPlaced", "ReturnedCoinsPlaced"})
        before += fmt::format("pref {} delete\n", key);
    const std::map<const TemporaryFolder*, std::string> upgraded{
        {&a, before + "pref SpentCoinStatus int 0\npref FreeCoinStatus int 130\n"},
        {&c, before + "pref SpentCoinStatus int 10\npref FreeCoinStatus int 30\n"}};

    std::vector<std::pair<int, int>> statistics;
    std::set<const TemporaryFolder*> merged;
    for (const TemporaryFolder* device : {&c, &a, &c, &a, &c, &a}) {
        driveProgram(device->path(), (merged.insert(device).second ? upgraded.at(device) : "") + "wait 8\n", options);
        const Json synced = profileRow(cloud.path());
        statistics.emplace_back(synced["SpentCoins"], synced["FreeCoins"]);
    }
    EXPECT_EQ(statistics[0], std::pair(10, 30)) << "the first device's own, at its first merge";
    for (size_t sync = 2; sync < statistics.size(); ++sync)
        EXPECT_EQ(statistics[sync], statistics[1]) << "sync " << sync + 1 << " of " << fmt::format("{}", statistics);
}

TEST(TwoDevices, ADeviceWhoseSavedCoinsAreLostTakesTheClouds) {
    const Account account(12, 30);
    for (const char* file : {"GameData.dat", "GameData.dat.copy"}) {
        ASSERT_TRUE(fs::exists(account.first.path() / file)) << file;
        std::ofstream(account.first.path() / file, std::ios::binary | std::ios::trunc) << "\x13\x37 not a saved game";
    }
    EXPECT_EQ(account.coinsAfterSync(account.first.path()), 30) << "not the seed's coins";
    EXPECT_EQ(profileRow(account.cloud.path())["Gold"], 30);
    EXPECT_EQ(account.coinsAfterSync(account.first.path()), 30);
}

}  // namespace
}  // namespace puffmere
