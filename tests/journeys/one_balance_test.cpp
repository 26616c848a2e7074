// The devices of one account come to one balance, whichever of them saved last: coins spent on one stay spent on the
// others, the coins that a guest brings when it joins stay when another device saves, and a device that signs in
// before its first boot holds what the others hold. Each device is a data folder of its own on one cloud folder; a sync
// of a device is one launch that goes to the map and back.
#include "engine/core/paths.h"
#include "support/drive.h"
#include "support/running_device.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view sync = "tutorials off\nwait 3\ntap btn-play\nwait 6\nclose\nstate\n";

class Account {
public:
    const fs::path& cloud() const { return cloud_.path(); }
    std::string options() const { return "--cloud-dir " + cloud_.path().string(); }
    std::vector<std::string> optionList() const { return {"--cloud-dir", cloud_.path().string()}; }

    // Plays the script in one launch of the device; gives the balance of its last `state`.
    int play(const fs::path& device, std::string_view script) const {
        const std::vector<Json> answers = driveProgram(device, script, options());
        for (auto answer = answers.rbegin(); answer != answers.rend(); ++answer)
            if (answer->contains("coins")) return (*answer)["coins"];
        ADD_FAILURE() << "no balance shown: " << Json(answers).dump();
        return -1;
    }
    int syncs(const fs::path& device) const { return play(device, sync); }

    // A device at level 20 logs in to the account (its id and name, as `login` takes them) and wins level 20 there;
    // gives the balance that it shows after.
    int signsInAndWinsLevel20(const fs::path& device, std::string_view login) const {
        return play(
            device,
            fmt::format("progress 20\nlogin {}\nwait 5\ntutorials off\nlevel 20\nautoplay\nwait 5\nstate\n", login));
    }

    // The account's profile row, and its balance.
    Json rowOf(std::string_view account) const {
        for (const Json& each : cloudRows(cloud(), "pf_userprofile"))
            if (each.value("FB_Id", "") == account) return each;
        ADD_FAILURE() << "no row of " << account;
        return Json::object();
    }
    int row(std::string_view account) const { return rowOf(account).value("Gold", -1); }

    // Syncs the devices in turn, twice over, and gives what each showed and what the row held after each sync, as
    // "A 30, row 30, B 30, row 30, ...", so that a failure shows the balances flipping.
    std::string syncsInTurn(const std::vector<std::pair<std::string, const fs::path*>>& devices,
                            std::string_view account, int rounds = 2) const {
        std::string shown;
        for (int round = 0; round < rounds; ++round)
            for (const auto& [name, device] : devices)
                shown += fmt::format("{}{} {}, row {}", shown.empty() ? "" : ", ", name, syncs(*device), row(account));
        return shown;
    }

private:
    TemporaryFolder cloud_;
};

// The same balance everywhere: "A 20, row 20, B 20, row 20, ...".
std::string everywhere(int balance, const std::vector<std::string>& names, int rounds = 2) {
    std::string shown;
    for (int round = 0; round < rounds; ++round)
        for (const std::string& name : names)
            shown += fmt::format("{}{} {}, row {}", shown.empty() ? "" : ", ", name, balance, balance);
    return shown;
}

// A spends 10 coins on lives; then B, which had synced the 30 before, must not show them again, nor give them back
// to the row or to A.
TEST(OneBalance, CoinsSpentOnOneDeviceStaySpentOnTheOther) {
    const Account account;
    const TemporaryFolder a, b;
    ASSERT_EQ(account.signsInAndWinsLevel20(a.path(), "fay Fay"), 30);
    account.play(b.path(), "progress 5\nwait 5\nstate\n");
    account.play(b.path(), "login fay Fay\nwait 5\nstate\n");
    ASSERT_EQ(account.syncsInTurn({{"A", &a.path()}, {"B", &b.path()}}, "fay", 1), everywhere(30, {"A", "B"}, 1));

    ASSERT_EQ(account.play(a.path(),
                           "tutorials off\nwait 3\nepisode normal\nlives 0\ntap Level-21\nwait 1\n"
                           "tap btn-reloadlife\nwait 2\nstate\n"),
              20)
        << "ten coins for the lives";
    EXPECT_EQ(account.syncsInTurn({{"A", &a.path()}, {"B", &b.path()}}, "fay"), everywhere(20, {"A", "B"}));
    const Json row = account.rowOf("fay");
    EXPECT_EQ(row.value("SpentCoins", 0), 10) << row.dump();
}

// The guest brings 215 coins to an account whose other device, left running, then wins a level and saves its 515.
TEST(OneBalance, TheCoinsOfAGuestThatJoinedStayWhenARunningDeviceSaves) {
    const Account account;
    const TemporaryFolder home, guest, later;
    {
        RunningDevice running(home.path(), account.optionList());
        ASSERT_EQ(running.say("progress 50\ncoins 500\nlogin acctB Bob\nwait 5\nstate\n")["coins"], 515);
        ASSERT_EQ(account.play(guest.path(), "progress 80\ngrant Coin_200\nlogin acctB Bob\nwait 5\nstate\n"), 730);
        ASSERT_EQ(account.row("acctB"), 730);
        const Json won = running.say("tutorials off\nlevel 50\nautoplay\n");
        ASSERT_EQ(won["outcome"], "won") << won.dump();
        running.say("wait 5\n");
        EXPECT_EQ(account.row("acctB"), 730) << "the running device's save keeps the guest's coins";
        EXPECT_TRUE(running.quit());
    }
    EXPECT_EQ(account.syncsInTurn({{"home", &home.path()}, {"guest", &guest.path()}}, "acctB"),
              everywhere(730, {"home", "guest"}));
    EXPECT_EQ(account.play(later.path(), "progress 3\nwait 5\nlogin acctB Bob\nwait 5\nstate\n"), 730)
        << "a new device of the account";
}

// The guest, at level 20 with 60 coins (20 of them given in play), joins while the row stands at level 10; the
// account's device, which went on to level 30 offline, loads next, and then the guest does.
TEST(OneBalance, TheCoinsOfAGuestThatJoinedStayWhenADeviceAheadOfItLoads) {
    const Account account;
    const TemporaryFolder home, guest;
    ASSERT_EQ(account.play(home.path(), "progress 10\ncoins 300\nlogin acctB Bob\nwait 5\nstate\n"), 315);
    ASSERT_EQ(account.play(home.path(), "wait 5\nonline off\nprogress 30\nwait 2\nstate\n"), 315);
    ASSERT_EQ(account.play(guest.path(), "progress 20\ncoins 40\ngrant Coin_20\nwait 1\nstate\n"), 60);
    ASSERT_EQ(account.play(guest.path(), "login acctB Bob\nwait 5\nstate\n"), 375);
    ASSERT_EQ(account.row("acctB"), 375);
    EXPECT_EQ(account.syncsInTurn({{"home", &home.path()}, {"guest", &guest.path()}}, "acctB"),
              everywhere(375, {"home", "guest"}));
}

// B signs in before anything has booted the game, to an account that A made and took 30 coins to; what B shows once
// it is in is the account's balance, on both devices and in the row.
TEST(OneBalance, ADeviceThatSignsInBeforeItsFirstBootComesToTheAccountsBalance) {
    const Account account;
    const TemporaryFolder a, b;
    ASSERT_EQ(account.signsInAndWinsLevel20(a.path(), "lee Lee"), 30);
    const int joined = account.play(b.path(), "progress 5\nlogin lee Lee\nwait 5\nstate\n");
    EXPECT_EQ(account.syncsInTurn({{"A", &a.path()}, {"B", &b.path()}}, "lee"), everywhere(joined, {"A", "B"}));
}

}  // namespace
}  // namespace puffmere
