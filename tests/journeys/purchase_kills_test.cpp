// The purchases' riskiest roads, each killed at its worst moment: just after the log took a purchase and before the
// device knew, with the cloud's last writes lost as well; during an account switch, and during the retry of a held
// login, while a purchase still waits for the log; and during the merge of a guest's first login, with the account's
// profile ahead of the guest or behind it. After each, once the devices have started again: every purchase that a
// store's books confirm is in its buyer's balance once, the balances' credits hold each order id once, the purchase log
// holds it once, and no row took another player's name or values.
#include <filesystem>

#include "engine/core/paths.h"
#include "support/drive.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view product = "com.wendlow.puffmere.coin3";
constexpr int productCoins = 180;

// One cloud, and two devices on it.
class World {
public:
    const TemporaryFolder& a() const { return a_; }
    const TemporaryFolder& b() const { return b_; }

    std::vector<Json> play(const TemporaryFolder& device, std::string_view script) const {
        return driveProgram(device.path(), script, options_);
    }
    bool killedAt(const TemporaryFolder& device, std::string_view script, const char* point) const {
        return puffmere::killedAt(device.path(), script, options_, point);
    }

    Json rows(std::string_view table, std::string_view filter = "") const {
        return cloudRows(cloud_.path(), table, filter);
    }

    Json operatorSays(const std::string& script) const { return puffmere::operatorSays(cloud_.path(), script); }

    Json rowOf(std::string_view account) const {
        const Json found = rows("pf_userprofile", fmt::format("FB_Id={}", account));
        return found.empty() ? Json::object() : found[0];
    }

    // The row's balance counts the purchase: its credits hold it, and no debit says that it left for an account.
    static bool counts(const Json& row, const std::string& order) {
        const Json debits = row.value("CoinDebits", Json::object());
        if (!row.value("CoinCredits", Json::object()).contains(order)) return false;
        for (const auto& debit : debits.items())
            if (debit.key().starts_with("left-") && debit.key().ends_with("-" + order)) return false;
        return true;
    }

    // The tables as they stand now, for a cut that loses every write after it.
    void keepTables() const {
        fs::copy_file(cloud_.path() / "tables.sqlite", kept_.path() / "tables.sqlite",
                      fs::copy_options::overwrite_existing);
    }
    // The cut: the tables put back as they were kept, without the journal of what came after.
    void cutTheCloud() const {
        for (const char* journal : {"tables.sqlite-wal", "tables.sqlite-shm"}) fs::remove(cloud_.path() / journal);
        fs::copy_file(kept_.path() / "tables.sqlite", cloud_.path() / "tables.sqlite",
                      fs::copy_options::overwrite_existing);
    }

    // Each device started twice as the player it holds, showing the balance that its save left in its row; then what
    // the books, the rows and the log say together. Every confirmed purchase was bought by `buyer`, whose row's credits
    // must hold it, and no other row's balance counts it (a guest's own row keeps the purchase that its account took,
    // with a debit that says it left); `names` gives each account's name.
    void expectBooksAgree(const std::vector<const TemporaryFolder*>& devices, std::string_view buyer,
                          const std::map<std::string, std::string>& names, std::string_view loggedAs = {}) const {
        for (int round = 0; round < 2; ++round)
            for (const TemporaryFolder* device : devices) {
                const Json state = play(*device, "wait 10\nstate\n").back();
                const Json own = rows("pf_userprofile", "Unique_Id=" + state.value("player", "-"));
                ASSERT_EQ(own.size(), 1u) << state.dump();
                EXPECT_EQ(state["coins"], own[0]["Gold"]) << "a device saves its balance: " << state.dump();
            }
        const Json profiles = rows("pf_userprofile"), log = rows("pf_purchasedetails_new");
        for (const Json& row : profiles) {
            const auto name = names.find(row.value("FB_Id", ""));
            if (name != names.end()) EXPECT_EQ(row.value("UserName", ""), name->second) << row.dump();
        }
        int confirmed = 0;
        for (const TemporaryFolder* device : devices) {
            const Json books = play(*device, "store list\n").back();
            for (const Json& entry : books["transactions"]) {
                ASSERT_TRUE(entry.value("confirmed", false)) << entry.dump();
                ++confirmed;
                const std::string order = entry["id"];
                std::vector<Json> holders, logged;
                for (const Json& row : profiles)
                    if (counts(row, order)) holders.push_back(row);
                for (const Json& row : log)
                    if (row.value("OrderId", "") == order) logged.push_back(row);
                ASSERT_EQ(holders.size(), 1u) << order << " in the balances of " << Json(holders).dump();
                EXPECT_EQ(holders[0]["FB_Id"], buyer) << holders[0].dump();
                EXPECT_EQ(holders[0]["CoinCredits"][order], productCoins);
                ASSERT_EQ(logged.size(), 1u) << order << " logged as " << Json(logged).dump();
                EXPECT_EQ(logged[0]["PurchasedCoins"], productCoins);
                EXPECT_EQ(logged[0]["FB_Id"], loggedAs.empty() ? buyer : loggedAs) << logged[0].dump();
            }
        }
        EXPECT_GT(confirmed, 0) << "the store's books hold the purchase";
        for (const Json& row : profiles)
            if (row.value("FB_Id", "") != buyer)
                for (const Json& entry : log) EXPECT_FALSE(counts(row, entry.value("OrderId", "-"))) << row.dump();
    }

    const TemporaryFolder cloud_, kept_, a_, b_;
    const std::string options_ = "--cloud-dir " + cloud_.path().string();
};

const std::string buying = fmt::format("store pending {}\nwait 5\n", product);

// Killed once the log's put of an online purchase has landed and before the device noted it: the device sends it no
// second time, also once the other device has moved ahead, and also when a cut of the cloud lost the put with all
// that came after the tables were kept.
TEST(PurchaseKills, AKillJustAfterTheLogTookAPurchaseLogsItOnce) {
    struct Case {
        const char* name;
        bool cut, otherMovesAhead;
    };
    for (const Case& road : {Case{"killed", false, false}, Case{"killed while the other moves ahead", false, true},
                             Case{"killed, and the cloud cut", true, false},
                             Case{"killed, the cloud cut, and the other moves ahead", true, true}}) {
        SCOPED_TRACE(road.name);
        const World world;
        world.play(world.a(), "progress 8\nlogin alice Alice\nwait 8\n");
        world.play(world.b(), "progress 8\nlogin alice\nwait 8\n");
        const int before = world.rowOf("alice")["Gold"];
        world.keepTables();
        ASSERT_TRUE(world.killedAt(world.a(), "wait 8\n" + buying + "wait 10\n", "purchase-logged"));
        ASSERT_EQ(world.rows("pf_purchasedetails_new").size(), 1u) << "the log took it";
        if (road.cut) {
            world.cutTheCloud();
            ASSERT_EQ(world.rows("pf_purchasedetails_new").size(), 0u) << "the cut lost it";
        }
        if (road.otherMovesAhead) world.play(world.b(), "progress 11\nwait 8\n");
        world.expectBooksAgree({&world.a(), &world.b()}, "alice", {{"alice", "Alice"}});
        const Json row = world.rowOf("alice");
        if (!road.otherMovesAhead) EXPECT_EQ(row["Gold"], before + productCoins) << row.dump();
    }
}

// Alice buys while the cloud takes neither the log's row nor her profile's save, and then signs in as Bob once it
// takes her profile again but still not the log's row: killed as the switch stores Bob's progress, or just after, also
// when the switch is that of a held login whose account check failed and whose retry, once the cloud is heard, finds it
// answering. The purchase stays Alice's: her row holds it from the save before the switch, it reaches her log once
// and her balance once at her next sign-in, and nothing of it comes to Bob's row.
TEST(PurchaseKills, AKillDuringASwitchLeavesAPurchaseThatWaitsForTheLogWithItsBuyer) {
    const std::string refused =
        "cloud fail 1000 PutItem pf_purchasedetails_new\ncloud fail 1000 UpdateItem pf_userprofile\n";
    struct Case {
        const char* name;
        std::string signIn;
        const char* point;
    };
    for (const Case& road : {
             Case{"switching", "logout\nlogin bob Bob\nwait 12\n", "account-switching"},
             Case{"stored", "logout\nlogin bob Bob\nwait 12\n", "account-stored"},
             Case{"switching on the retry", "logout\ncloud fail 1 Query pf_userprofile\nlogin bob Bob\nwait 40\n",
                  "account-switching"},
             Case{"stored on the retry", "logout\ncloud fail 1 Query pf_userprofile\nlogin bob Bob\nwait 40\n",
                  "account-stored"},
         }) {
        SCOPED_TRACE(road.name);
        const World world;
        world.play(world.a(), "progress 30\nlogin alice Alice\nwait 8\n");
        world.play(world.b(), "progress 12\nlogin bob Bob\nwait 8\n");
        const int alices = world.rowOf("alice")["Gold"], bobs = world.rowOf("bob")["Gold"];
        ASSERT_TRUE(world.killedAt(
            world.a(), "wait 8\n" + refused + buying + "cloud fail 0 UpdateItem pf_userprofile\n" + road.signIn,
            road.point));
        EXPECT_EQ(world.rows("pf_purchasedetails_new").size(), 0u) << "the log has not taken it";
        EXPECT_EQ(world.rowOf("alice")["Gold"], alices + productCoins) << "her row has, before the switch";

        world.play(world.a(), "wait 10\nlogout\nlogin alice Alice\nwait 12\n");
        world.expectBooksAgree({&world.a(), &world.b()}, "alice", {{"alice", "Alice"}, {"bob", "Bob"}});
        const Json alice = world.rowOf("alice"), bob = world.rowOf("bob");
        EXPECT_EQ(alice["Gold"], alices + productCoins) << alice.dump();
        EXPECT_EQ(alice["LastUnlockedLevel"], 30);
        EXPECT_EQ(bob["Gold"], bobs) << bob.dump();
        EXPECT_EQ(bob["LastUnlockedLevel"], 12);
        EXPECT_EQ(world.rows("pf_userprofile").size(), 2u);
    }
}

// A guest buys while the cloud takes neither the log's row nor the guest's profile, and then signs in for the first
// time to an account that another device has played, killed once the account's profile was found or during the merge
// with it, before the merge is saved. Where the account is further on, its balance wins with the purchase on top;
// where the guest is, the guest's whole balance comes on top of the account's; either way the device plays on in the
// account's row, whose grant it is paid.
TEST(PurchaseKills, AKillDuringAGuestsFirstMergeKeepsWhatTheGuestBoughtOnce) {
    const std::string refused =
        "cloud fail 1000 PutItem pf_purchasedetails_new\ncloud fail 1000 UpdateItem pf_userprofile\n";
    struct Case {
        const char* name;
        int accountLevel, guestLevel;
        const char* point;
    };
    for (const Case& road : {Case{"the account ahead, found", 30, 5, "account-found"},
                             Case{"the account ahead, merged", 30, 5, "account-merged"},
                             Case{"the guest ahead, found", 10, 40, "account-found"},
                             Case{"the guest ahead, merged", 10, 40, "account-merged"}}) {
        SCOPED_TRACE(road.name);
        const World world;
        world.play(world.b(), fmt::format("progress {}\nlogin ann Ann\nwait 8\n", road.accountLevel));
        const Json account = world.rowOf("ann");
        world.operatorSays(fmt::format("cloud grant 50 {}\n", account["Unique_Id"].get<std::string>()));
        const Json guest = world.play(world.a(), fmt::format("progress {}\nwait 8\nstate\n", road.guestLevel)).back();
        ASSERT_TRUE(world.killedAt(world.a(), "wait 8\n" + refused + buying + "login ann Ann\nwait 12\n", road.point));
        EXPECT_EQ(world.rows("pf_purchasedetails_new").size(), 0u) << "the log has not taken it";

        const bool guestAhead = road.guestLevel > road.accountLevel;
        const Json joined = world.play(world.a(), "wait 12\nstate\n").back();
        EXPECT_EQ(joined["unlocked"], std::max(road.guestLevel, road.accountLevel)) << joined.dump();
        EXPECT_EQ(joined["player"], account["Unique_Id"]) << joined.dump();
        const int expected =
            account["Gold"].get<int>() + 50 + (guestAhead ? guest["coins"].get<int>() : 0) + productCoins;
        EXPECT_EQ(joined["coins"], expected) << joined.dump();
        const Json read = world.rows("pf_userprofile", "Unique_Id=" + account["Unique_Id"].get<std::string>());
        EXPECT_EQ(read.at(0)["CoinsToAdd"], 0) << "the grant is paid: " << read.dump();
        EXPECT_EQ(read.at(0)["Gold"], expected) << read.dump();
        world.expectBooksAgree({&world.a(), &world.b()}, "ann", {{"ann", "Ann"}}, "1111111");
    }
}

// More purchases between the cloud's last kept state and a cut than the last few that a device keeps of what the log
// took: the cut loses every one of them from the log and from the row, and each reaches both again, once.
TEST(PurchaseKills, ACutThatLosesManyPurchasesLosesNoneForGood) {
    constexpr int purchases = 30;
    const World world;
    world.play(world.a(), "progress 8\nlogin alice Alice\nwait 8\n");
    const int before = world.rowOf("alice")["Gold"];
    world.keepTables();
    std::string script = "wait 8\n";
    for (int purchase = 0; purchase < purchases; ++purchase) script += buying;
    const Json bought = world.play(world.a(), script + "wait 8\nstate\n").back();
    ASSERT_EQ(bought["coins"], before + purchases * productCoins) << bought.dump();
    ASSERT_EQ(world.rows("pf_purchasedetails_new").size(), size_t{purchases});
    world.cutTheCloud();
    ASSERT_EQ(world.rows("pf_purchasedetails_new").size(), 0u) << "the cut lost them";

    world.expectBooksAgree({&world.a()}, "alice", {{"alice", "Alice"}});
    EXPECT_EQ(world.rowOf("alice")["Gold"], before + purchases * productCoins);
}

}  // namespace
}  // namespace puffmere
