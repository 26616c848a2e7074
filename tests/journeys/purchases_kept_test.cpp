// Coins that a player paid for stay theirs on every road that needs no fault of the game: bought offline while another
// device of the account moves ahead, bought while the cloud refuses every write, or bought before an account switch.
// Each purchase ends in its buyer's balance once, in their row's credits and in the account's purchase log once.
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/paths.h"
#include "support/drive.h"
#include "support/folders.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view product = "com.wendlow.puffmere.coin3";
constexpr int productCoins = 180;

// The purchase of `product` is in the row of `uniqueId` once: among its credits, in its `Gold`, and in the log.
void expectLoggedAndCreditedOnce(const fs::path& cloud, const std::string& uniqueId, int gold) {
    const Json row = cloudRows(cloud, "pf_userprofile", "Unique_Id=" + uniqueId).at(0);
    EXPECT_EQ(row["Gold"], gold) << row.dump();
    const Json credits = row.value("CoinCredits", Json::object());
    int credited = 0;
    for (const auto& credit : credits.items())
        if (credit.value() == productCoins && !credit.key().starts_with("grant-")) ++credited;
    EXPECT_EQ(credited, 1) << row.dump();
    const Json logged = cloudRows(cloud, "pf_purchasedetails_new", "Unique_Id=" + uniqueId);
    ASSERT_EQ(logged.size(), 1u) << logged.dump();
    EXPECT_EQ(logged[0]["Sku"], product);
    EXPECT_EQ(logged[0]["PurchasedCoins"], productCoins);
    EXPECT_EQ(credits.value(logged[0]["OrderId"].get<std::string>(), 0), productCoins)
        << "the log names the purchase that the row's credits hold";
}

struct Road {
    const char* name;
    // What device A does after its sync: it buys on the way.
    std::string buying;
    // A point where it dies on the way, or none.
    const char* killedAt = nullptr;
    // Whether the log still refuses the purchase at its next launch.
    bool logRefusedAgain = false;
};

TEST(PurchasesKept, APurchaseThatTheCloudHasNotTakenStaysWhileTheOtherDeviceMovesAhead) {
    const std::string buy = fmt::format("store pending {}\nwait 5\n", product);
    for (const Road& road : {
             Road{"bought offline", "online off\n" + buy},
             Road{"bought while the cloud refuses the log and the profile",
                  "cloud fail 1000 PutItem pf_purchasedetails_new\ncloud fail 1000 UpdateItem pf_userprofile\n" + buy,
                  nullptr, true},
             Road{"bought offline and killed", "online off\n" + buy + "wait 30\n", "purchase-confirmed"},
         }) {
        SCOPED_TRACE(road.name);
        const TemporaryFolder cloud, a, b;
        const std::string options = "--cloud-dir " + cloud.path().string();
        driveProgram(a.path(), "progress 8\nlogin alice alice\nwait 8\n", options);
        driveProgram(b.path(), "progress 8\nlogin alice\nwait 8\n", options);
        const std::string script = "wait 8\n" + road.buying;
        if (road.killedAt) {
            ASSERT_TRUE(killedAt(a.path(), script, options, road.killedAt));
        } else {
            const Json bought = driveProgram(a.path(), script + "state\n", options).back();
            ASSERT_EQ(bought["popups"], Json::array({"p_inappSuccess"})) << bought.dump();
        }
        EXPECT_EQ(cloudRows(cloud.path(), "pf_purchasedetails_new").size(), 0u) << "the cloud has not taken it";

        // The other device wins levels 8 to 10: its balance wins the next merge on the first.
        driveProgram(b.path(), "progress 11\nwait 8\n", options);
        const Json row = cloudRows(cloud.path(), "pf_userprofile").at(0);
        ASSERT_EQ(row["LastUnlockedLevel"], 11);
        const int gold = row["Gold"].get<int>() + productCoins;
        const std::string id = row["Unique_Id"];

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            const bool refused = road.logRefusedAgain && round == 0;
            const std::string relaunch = refused ? "cloud fail 1000 PutItem pf_purchasedetails_new\n" : "";
            EXPECT_EQ(driveProgram(a.path(), relaunch + "wait 10\nstate\n", options).back()["coins"], gold)
                << "the buyer";
            EXPECT_EQ(driveProgram(b.path(), "wait 10\nstate\n", options).back()["coins"], gold) << "the other one";
            if (refused)
                EXPECT_EQ(cloudRows(cloud.path(), "pf_userprofile").at(0)["Gold"], gold) << "the row has it already";
            else
                expectLoggedAndCreditedOnce(cloud.path(), id, gold);
        }
    }
}

TEST(PurchasesKept, APurchaseNotYetSyncedStaysWithItsBuyerThroughAnAccountSwitch) {
    const TemporaryFolder cloud, device;
    const std::string options = "--cloud-dir " + cloud.path().string();
    driveProgram(device.path(), "progress 8\nlogin alice alice\nwait 8\n", options);
    const Json before = cloudRows(cloud.path(), "pf_userprofile").at(0);
    const std::string alice = before["Unique_Id"];
    const int gold = before["Gold"].get<int>() + productCoins;

    // Bought offline; back online, the player signs in as another at once.
    const std::vector<Json> answers = driveProgram(
        device.path(),
        fmt::format("wait 8\nonline off\nstore pending {}\nwait 5\nstate\nonline on\nlogout\nlogin bob bob\nwait 12\n"
                    "state\n",
                    product),
        options);
    ASSERT_EQ(answers.at(4)["coins"], gold) << Json(answers).dump();
    EXPECT_NE(answers.back()["player"], alice) << "the device holds bob's progress";
    const Json back =
        driveProgram(device.path(), "wait 5\nlogout\nlogin alice\nwait 12\nwait 8\nstate\n", options).back();
    EXPECT_EQ(back["player"], alice);
    EXPECT_EQ(back["coins"], gold);
    expectLoggedAndCreditedOnce(cloud.path(), alice, gold);
    EXPECT_EQ(driveProgram(device.path(), "wait 10\nstate\n", options).back()["coins"], gold);
    expectLoggedAndCreditedOnce(cloud.path(), alice, gold);
    for (const Json& row : cloudRows(cloud.path(), "pf_userprofile"))
        if (row["Unique_Id"] != alice) EXPECT_LT(row["Gold"].get<int>(), productCoins) << "bob got none of it";
}

// An account that has bought is a buyer on every device that takes its progress: back on it after another account,
// and on a second device. Neither offers the starter pack again, which is for a first purchase.
TEST(PurchasesKept, AnAccountThatHasBoughtIsABuyerWhereverItsProgressIsTaken) {
    const TemporaryFolder cloud, device, second;
    const std::string options = "--cloud-dir " + cloud.path().string();
    const std::string known = "purchases\noffer startup\n";
    const std::vector<Json> bought = driveProgram(
        device.path(),
        fmt::format("progress 12\nlogin alice alice\nwait 8\nstore pending {}\nwait 8\n{}", product, known), options);
    ASSERT_EQ(bought.at(bought.size() - 2)["purchases"].size(), 1u);
    ASSERT_EQ(bought.back()["startup"], false);
    const Json payingType = bought.at(bought.size() - 2)["payingType"];

    const auto expectABuyer = [&](const std::vector<Json>& answers) {
        const Json& purchases = answers.at(answers.size() - 2);
        ASSERT_EQ(purchases["purchases"].size(), 1u) << purchases.dump();
        EXPECT_EQ(purchases["purchases"][0]["sku"], product);
        EXPECT_EQ(purchases["payingType"], payingType);
        EXPECT_EQ(answers.back()["startup"], false) << "no starter pack for one who has bought";
    };
    {
        SCOPED_TRACE("back from another account");
        expectABuyer(driveProgram(device.path(),
                                  "logout\nlogin bob bob\nwait 10\nlogout\nlogin alice\nwait 12\n" + known, options));
    }
    {
        SCOPED_TRACE("a second device");
        expectABuyer(driveProgram(second.path(), "progress 1\nwait 3\nlogin alice alice\nwait 15\n" + known, options));
    }
    driveProgram(second.path(), "wait 10\n", options);
    const Json row = cloudRows(cloud.path(), "pf_userprofile", "FB_Id=alice").at(0);
    EXPECT_EQ(row["TotalInAppCount"], 1) << "the profile keeps the count at its next save";
    EXPECT_EQ(cloudRows(cloud.path(), "pf_purchasedetails_new").size(), 1u) << "and the log its one purchase";
}

// The account's row counts the purchases of all its devices, whichever saves it last: two bought on one device, and one
// that a guest brings when it signs in.
TEST(PurchasesKept, TheRowCountsThePurchasesOfEveryDeviceOfTheAccount) {
    const TemporaryFolder cloud, home, guest;
    const std::string options = "--cloud-dir " + cloud.path().string();
    const auto count = [&] { return cloudRows(cloud.path(), "pf_userprofile", "FB_Id=acct").at(0)["TotalInAppCount"]; };
    const std::string buys = fmt::format("store pending {}\nwait 8\n", product);
    driveProgram(home.path(), "progress 40\nlogin acct Acc\nwait 8\n" + buys + buys, options);
    ASSERT_EQ(count(), 2);
    driveProgram(guest.path(), "progress 12\nwait 5\n" + buys + "login acct Acc\nwait 12\n", options);
    EXPECT_EQ(count(), 3) << "after the guest's sign-in";
    for (const TemporaryFolder* device : {&home, &guest, &home}) {
        driveProgram(device->path(), "wait 10\n", options);
        EXPECT_EQ(count(), 3) << "after a launch of " << (device == &home ? "the account's device" : "the guest's");
    }
}

// A device that went over to an account before switches took the account's purchases along: it holds the account's
// progress and none of its purchases, and stored nothing of a take-over. It takes the account's purchases over once,
// at its next launch, also when the game is killed as it marks them to be taken or just after it took them.
TEST(PurchasesKept, ADeviceThatSwitchedBeforePurchasesCameAlongTakesThemOverOnce) {
    const TemporaryFolder cloud, buyer, second;
    const std::string options = "--cloud-dir " + cloud.path().string();
    const std::string known = "purchases\noffer startup\n";
    const std::vector<Json> bought = driveProgram(
        buyer.path(),
        fmt::format("progress 12\nlogin alice alice\nwait 8\nstore pending {}\nwait 8\n{}", product, known), options);
    ASSERT_EQ(bought.at(bought.size() - 2)["purchases"].size(), 1u);
    const Json payingType = bought.at(bought.size() - 2)["payingType"];

    // The second device as an earlier version left it: its own empty purchase file, and no word of a take-over.
    driveProgram(second.path(), "progress 1\nwait 3\n", options);
    std::map<std::string, std::string> ownPurchases;
    for (const char* file : {"PurchaseDetails.dat", "PurchaseDetails.dat.copy"})
        ownPurchases[file] = bytesOnDisk(second.path() / file);
    driveProgram(second.path(), "login alice alice\nwait 15\n", options);
    for (const auto& [file, bytes] : ownPurchases) std::ofstream(second.path() / file, std::ios::binary) << bytes;
    for (const char* file : {"preferences.xml", "preferences.xml.copy"}) {
        std::istringstream lines(bytesOnDisk(second.path() / file));
        std::string kept;
        for (std::string line; std::getline(lines, line);)
            if (line.find("\"PurchaseLogTo") == std::string::npos &&
                line.find("\"PurchaseLogTakeOver") == std::string::npos)
                kept += line + "\n";
        std::ofstream(second.path() / file, std::ios::binary | std::ios::trunc) << kept;
    }
    const Json before = driveProgram(second.path(), "pref AccountOfProgress\npref UserUniqueId\n", options).back();
    ASSERT_EQ(before["value"], cloudRows(cloud.path(), "pf_userprofile", "FB_Id=alice").at(0)["Unique_Id"])
        << "the device plays alice's progress";

    // Killed once it has marked the log to be taken, and once it has taken it.
    for (const char* point : {"purchase-log-marked", "purchase-log-taken"}) {
        SCOPED_TRACE(point);
        const TemporaryFolder device;
        fs::copy(second.path(), device.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_TRUE(killedAt(device.path(), "wait 15\n", options, point));
        for (int launch = 0; launch < 2; ++launch) {
            SCOPED_TRACE(launch);
            const std::vector<Json> answers =
                driveProgram(device.path(), "wait 15\n" + known + "pref PurchaseLogToTakeOver\n", options);
            const Json& purchases = answers.at(answers.size() - 3);
            ASSERT_EQ(purchases["purchases"].size(), 1u) << purchases.dump();
            EXPECT_EQ(purchases["purchases"][0]["sku"], product);
            EXPECT_EQ(purchases["payingType"], payingType);
            EXPECT_EQ(answers.at(answers.size() - 2)["startup"], false) << "no starter pack for one who has bought";
            EXPECT_TRUE(answers.back()["value"].is_null()) << "taken over, and not to be taken again";
        }
    }
    EXPECT_EQ(cloudRows(cloud.path(), "pf_purchasedetails_new").size(), 1u) << "the log keeps its one purchase";
}

// A restore that lost the saved game and the purchase file takes the cloud's balance: the purchase that the cloud had
// not taken comes on top of it once, and reaches the log once.
TEST(PurchasesKept, APurchaseReachesTheLogOnceAfterARestoreThatLostTheSavedFiles) {
    const TemporaryFolder cloud, device;
    const std::string options = "--cloud-dir " + cloud.path().string();
    driveProgram(device.path(), "progress 8\nlogin alice alice\nwait 8\n", options);
    const Json before = cloudRows(cloud.path(), "pf_userprofile").at(0);
    const int gold = before["Gold"].get<int>() + productCoins;
    const Json bought =
        driveProgram(device.path(), fmt::format("wait 8\nonline off\nstore pending {}\nwait 5\ncredits\n", product),
                     options)
            .back();
    ASSERT_EQ(bought["toLog"].size(), 1u) << bought.dump();
    EXPECT_EQ(bought["credits"].value(bought["toLog"][0]["orderId"].get<std::string>(), 0), productCoins);

    for (const char* file : {"GameData.dat", "GameData.dat.copy", "PurchaseDetails.dat", "PurchaseDetails.dat.copy"}) {
        ASSERT_TRUE(fs::exists(device.path() / file)) << file;
        std::ofstream(device.path() / file, std::ios::binary | std::ios::trunc) << "\x13\x37 not a saved file";
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Json book = driveProgram(device.path(), "wait 10\ncredits\n", options).back();
        EXPECT_EQ(book["balance"], gold);
        EXPECT_EQ(book["toLog"], Json::array()) << "the log has taken it";
        expectLoggedAndCreditedOnce(cloud.path(), before["Unique_Id"], gold);
    }
}

// A cut of the cloud that loses its last writes after the log took a purchase: the device, which knows what the log
// took of its purchases, sends it again once, at the next read of the log.
TEST(PurchasesKept, APurchaseThatACutOfTheCloudLostReachesTheLogAgainOnce) {
    const TemporaryFolder cloud, device, kept;
    const std::string options = "--cloud-dir " + cloud.path().string();
    driveProgram(device.path(), "progress 8\nlogin alice alice\nwait 8\n", options);
    const Json before = cloudRows(cloud.path(), "pf_userprofile").at(0);
    const int gold = before["Gold"].get<int>() + productCoins;
    fs::copy_file(cloud.path() / "tables.sqlite", kept.path() / "tables.sqlite");
    driveProgram(device.path(), fmt::format("wait 8\nstore pending {}\nwait 8\n", product), options);
    expectLoggedAndCreditedOnce(cloud.path(), before["Unique_Id"], gold);

    for (const char* log : {"tables.sqlite-wal", "tables.sqlite-shm"}) fs::remove(cloud.path() / log);
    fs::copy_file(kept.path() / "tables.sqlite", cloud.path() / "tables.sqlite", fs::copy_options::overwrite_existing);
    ASSERT_EQ(cloudRows(cloud.path(), "pf_purchasedetails_new").size(), 0u) << "the cut lost it";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(driveProgram(device.path(), "wait 10\nstate\n", options).back()["coins"], gold);
        expectLoggedAndCreditedOnce(cloud.path(), before["Unique_Id"], gold);
    }
}

}  // namespace
}  // namespace puffmere
