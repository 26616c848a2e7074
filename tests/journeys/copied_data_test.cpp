// A data folder copied with both kept (a save moved to another computer, or a backup put back on a new one) holds the
// series and places of the folder that it was copied from. Each draws a series of its own before it books a change, so
// that the changes of the two never fall on one place, where the union of the ledgers would count two changes once. A
// folder put back from its own backup in its own place counts what it holds once.
#include "engine/core/paths.h"
#include "support/drive.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view sync = "tutorials off\nwait 3\ntap btn-play\nwait 6\nclose\nstate\n";
constexpr std::string_view refill =
    "tutorials off\nwait 3\nepisode normal\nlives 0\ntap Level-30\nwait 1\ntap btn-reloadlife\nwait 2\nstate\n";
constexpr std::string_view gift = "wait 3\ngrant Coin_50\nwait 1\nstate\n";

void copyAll(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    ASSERT_EQ(std::system(fmt::format("cp -a '{}' '{}'", from.string(), to.string()).c_str()), 0);
}

// The account's player at level 30 with 515 coins, synced, on a data folder of its own.
struct Account {
    TemporaryFolder cloud, first;
    std::string options = "--cloud-dir " + cloud.path().string();

    Account() {
        EXPECT_EQ(coins(first.path(), "progress 30\ncoins 500\nlogin acctC Cal\nwait 5\nstate\n"), 515);
        EXPECT_EQ(coins(first.path(), sync), 515);
    }

    // Plays the script in one launch; gives the balance of its last answer.
    int coins(const fs::path& device, std::string_view script, std::string_view more = "") const {
        const Json last = driveProgram(device, script, fmt::format("{} {}", options, more)).back();
        return last.value("coins", -1);
    }
    int row() const { return profileRow(cloud.path()).value("Gold", -1); }
};

// Each copy books its change in a launch of its own, taking turns, so that each one's change reaches the row only at
// its next launch: every change counts once on both and in the row, also where the two computers keep the folder at one
// path.
TEST(CopiedData, ChangesBookedOnACopyAndOnItsOriginalInTurnEachCountOnce) {
    struct Case {
        std::string_view name, change;
        int launches, due;
        bool samePath;
    };
    for (const Case& test :
         {Case{"a refill on each", refill, 2, 495, false}, Case{"eight refills in turn", refill, 8, 435, false},
          Case{"eight gifts of 50 in turn", gift, 8, 915, false},
          Case{"a refill on each of two computers, at one path", refill, 2, 495, true}}) {
        SCOPED_TRACE(test.name);
        const Account account;
        const TemporaryFolder copy, parked;
        copyAll(account.first.path(), copy.path());
        const std::array<const fs::path*, 2> devices{&account.first.path(), &copy.path()};
        // Plays a launch of device `i`; on two computers, the copy at the path that the first one has.
        const auto play = [&](size_t i, std::string_view script) {
            if (i == 0 || !test.samePath) return account.coins(*devices[i], script);
            fs::rename(account.first.path(), parked.path() / "first");
            fs::rename(copy.path(), account.first.path());
            const int shown = account.coins(account.first.path(), script, "--machine second");
            fs::rename(account.first.path(), copy.path());
            fs::rename(parked.path() / "first", account.first.path());
            return shown;
        };
        for (int launch = 0; launch < test.launches; ++launch) play(launch % 2, test.change);

        // Once each has sent its last change, each shows what the other booked.
        play(0, sync), play(1, sync);
        std::string shown;
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < devices.size(); ++i)
                shown += fmt::format("{} row {}, ", play(i, sync), account.row());
        EXPECT_EQ(shown, fmt::format("{0} row {0}, {0} row {0}, {0} row {0}, {0} row {0}, ", test.due));
    }
}

// A's folder is put back from a backup made before a change that its row holds, at places of its series ten beyond the
// backup's next (a refill) or one (a gift of a coin): its next change is one of its own, and what it held at the
// backup, which the row holds too, counts once.
TEST(CopiedData, AFolderPutBackFromItsBackupInItsPlaceCountsWhatItHoldsOnce) {
    struct Case {
        std::string_view name, change;
        int changed, due;
        std::string_view statistic;
        int counted;
    };
    for (const Case& test :
         {Case{"a refill", refill, 505, 495, "SpentCoins", 20},
          Case{"a gift of a coin", "wait 3\ngrant Coin_1\nwait 1\nstate\n", 516, 517, "FreeCoins", 32}}) {
        SCOPED_TRACE(test.name);
        const Account account;
        const TemporaryFolder backup;
        copyAll(account.first.path(), backup.path());
        ASSERT_EQ(account.coins(account.first.path(), test.change), test.changed);
        ASSERT_EQ(account.coins(account.first.path(), sync), test.changed);
        ASSERT_EQ(account.row(), test.changed);

        copyAll(backup.path(), account.first.path());
        EXPECT_EQ(account.coins(account.first.path(), test.change), test.due);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            EXPECT_EQ(account.coins(account.first.path(), sync), test.due);
            EXPECT_EQ(account.row(), test.due);
        }
        const Json row = profileRow(account.cloud.path());
        EXPECT_EQ(row.value(test.statistic, 0), test.counted) << row.dump();
    }
}

// The folder put back moves coins before it meets the row (offline), where the folder that it was put back over had
// moved coins at the same places and sent them: each change counts once, also one that the backup holds and that only
// the folder put back over had sent.
TEST(CopiedData, AFolderPutBackFromItsBackupThatMovesCoinsBeforeItMeetsTheRowCountsEachChangeOnce) {
    struct Case {
        std::string_view name;
        std::vector<std::string_view> beforeBackup, overwritten, putBack;
        int due;
    };
    for (const Case& test :
         {Case{"a refill on each", {}, {refill}, {refill}, 495},
          Case{"a refill, and a gift in another launch", {}, {refill}, {refill, gift}, 545},
          Case{"a refill in the backup that only the other had sent", {refill}, {refill}, {refill}, 485}}) {
        SCOPED_TRACE(test.name);
        const Account account;
        const fs::path& folder = account.first.path();
        for (const std::string_view change : test.beforeBackup) account.coins(folder, change, "--offline");
        const TemporaryFolder backup;
        copyAll(folder, backup.path());
        for (const std::string_view change : test.overwritten) account.coins(folder, change);
        account.coins(folder, sync);

        copyAll(backup.path(), folder);
        for (const std::string_view change : test.putBack) account.coins(folder, change, "--offline");
        std::string shown;
        for (int round = 0; round < 2; ++round)
            shown += fmt::format("{} row {}, ", account.coins(folder, sync), account.row());
        EXPECT_EQ(shown, fmt::format("{0} row {0}, {0} row {0}, ", test.due));
    }
}

// Folders kept side by side on one computer, each put in the game's place in turn (the same path, the same computer):
// A signs in with 500 and is copied; each then syncs and moves coins after its sync, in a launch of its own, so that
// the change reaches the row only at that folder's next launch. Every change counts once, also where the answer to the
// first folder's save that claims its series is lost, so that it does not know that the row took its claim.
TEST(CopiedData, FoldersSwappedInOnePlaceCountEachChangeOnce) {
    struct Case {
        std::string_view name;
        int folders;
        std::vector<std::string_view> changes;
        int due;
        std::string_view first = "";
    };
    constexpr std::string_view synced = "tutorials off\nwait 3\ntap btn-play\nwait 6\nclose\n",
                               spend = "episode normal\nlives 0\ntap Level-30\nwait 1\ntap btn-reloadlife\nwait 2\n",
                               given = "grant Coin_50\nwait 1\n";
    for (const Case& test : {Case{"a folder and its copy, a refill on each", 2, {spend}, 480},
                             Case{"a copy of a copy, two refills and a gift on each", 3, {spend, spend, given}, 590},
                             Case{"the answer to the first's claim lost",
                                  2,
                                  {spend, spend},
                                  460,
                                  "cloud lose 1 UpdateItem pf_userprofile\n"}}) {
        SCOPED_TRACE(test.name);
        const TemporaryFolder cloud, kept;
        const std::string options = "--cloud-dir " + cloud.path().string();
        // The folders wait beside the game's place, each put there in turn.
        const fs::path place = kept.path() / "place";
        const auto folder = [&](size_t i) { return kept.path() / fmt::format("folder-{}", i); };
        const auto play = [&](size_t i, std::string_view script) {
            fs::rename(folder(i), place);
            const int shown = driveProgram(place, script, options).back().value("coins", -1);
            fs::rename(place, folder(i));
            return shown;
        };
        fs::create_directories(folder(0));
        ASSERT_EQ(play(0, "progress 30\ncoins 485\nlogin acctS Sam\nwait 5\nstate\n"), 500);
        for (int i = 1; i < test.folders; ++i) copyAll(folder(i - 1), folder(i));
        for (const std::string_view change : test.changes)
            for (int i = 0; i < test.folders; ++i)
                play(i, fmt::format("{}{}{}state\n", i == 0 ? test.first : "", synced, change));

        // Once each has sent its last change, each shows what the others booked.
        for (int i = 0; i < test.folders; ++i) play(i, sync);
        std::string shown, due;
        for (int i = 0; i < test.folders; ++i) {
            shown += fmt::format("{} row {}, ", play(i, sync), profileRow(cloud.path()).value("Gold", -1));
            due += fmt::format("{0} row {0}, ", test.due);
        }
        EXPECT_EQ(shown, due);
    }
}

// A guest's data folder ahead of the account, copied to another computer, signs in to the account on both: the guest's
// coins come once, and what each copy was given after the copy once.
TEST(CopiedData, AGuestsFolderCopiedToAnotherComputerThatSignsInOnBothBringsItsCoinsOnce) {
    for (const bool eachGiven : {false, true}) {
        SCOPED_TRACE(eachGiven ? "each given 50 after the copy" : "as copied");
        const TemporaryFolder cloud, home, guest, copy, other;
        const std::string options = "--cloud-dir " + cloud.path().string();
        const auto coins = [&](const fs::path& device, std::string_view script, std::string_view more = "") {
            return driveProgram(device, script, fmt::format("{} {}", options, more)).back().value("coins", -1);
        };
        ASSERT_EQ(coins(home.path(), "progress 20\ncoins 500\nlogin acctX Xan\nwait 5\nstate\n"), 515);
        ASSERT_EQ(coins(guest.path(), "progress 30\ncoins 200\nwait 5\nstate\n"), 200);
        coins(guest.path(), "tutorials off\nwait 6\nclose\nstate\n");
        copyAll(guest.path(), copy.path());
        if (eachGiven) coins(guest.path(), gift), coins(copy.path(), gift, "--machine second");
        coins(guest.path(), "login acctX\nwait 6\nstate\n");
        coins(copy.path(), "login acctX\nwait 6\nstate\n", "--machine second");

        const int due = eachGiven ? 815 : 715;
        std::string shown;
        for (int round = 0; round < 2; ++round)
            shown += fmt::format("{} {} {} row {}, ", coins(home.path(), sync), coins(guest.path(), sync),
                                 coins(copy.path(), sync, "--machine second"),
                                 cloudRows(cloud.path(), "pf_userprofile", "FB_Id=acctX").at(0).value("Gold", -1));
        EXPECT_EQ(shown, fmt::format("{0} {0} {0} row {0}, {0} {0} {0} row {0}, ", due));
    }
}

// A guest that bought 100 coins and spent 110 of its 115 on lives, copied to another computer, signs in to an account
// at level 50 with 515 on both, behind it or ahead: every device and the row hold 520, as after one sign-in.
TEST(CopiedData, AGuestThatSpentWhatItBoughtCopiedToAnotherComputerTakesWhatItSpentOnce) {
    for (const int guestLevel : {20, 51}) {
        SCOPED_TRACE(guestLevel);
        const TemporaryFolder cloud, home, guest, copy, other;
        const std::string options = "--cloud-dir " + cloud.path().string();
        const auto coins = [&](const fs::path& device, std::string_view script, std::string_view more = "") {
            return driveProgram(device, script, fmt::format("{} {}", options, more)).back().value("coins", -1);
        };
        ASSERT_EQ(coins(home.path(), "progress 50\ncoins 500\nlogin acctX Xan\nwait 5\nstate\n"), 515);
        ASSERT_EQ(coins(guest.path(), buysCoinsThenRefills(guestLevel, 11)), 5);
        copyAll(guest.path(), copy.path());
        coins(guest.path(), "login acctX Xan\nwait 10\nstate\n");
        coins(copy.path(), "login acctX Xan\nwait 10\nstate\n", "--machine second");

        std::string shown;
        for (int round = 0; round < 2; ++round)
            shown += fmt::format("{} {} {} row {}, ", coins(home.path(), "wait 8\nstate\n"),
                                 coins(guest.path(), "wait 8\nstate\n"),
                                 coins(copy.path(), "wait 8\nstate\n", "--machine second"),
                                 cloudRows(cloud.path(), "pf_userprofile", "FB_Id=acctX").at(0).value("Gold", -1));
        EXPECT_EQ(shown, "520 520 520 row 520, 520 520 520 row 520, ");
    }
}

// A guest behind the account, with 15 beneath what it bought, copied to another computer, where each copy spends apart
// and signs in, in either order, the game killed once in each sign-in or not: every device and the row hold the
// account's coins with the guest's purchases, less what the two spent together beyond the guest's 15, once, and the
// row's statistics count them once; also where a copy's spending reached the other through the guest's own row, where
// neither saw the other's, and where the copy played past the account's level before it signed in, so that it joined
// ahead with the guest's balance, and the guest's spending before the copy counts once. Where each spends in the
// launch of its sign-in, the second finds at that launch's load that the purchase has left the guest's row with the
// first, killed or not: it has only the guest's 15, less what the first spent of them, to spend.
TEST(CopiedData, TwoCopiesOfAGuestBehindTheAccountTakeWhatTheySpentBeyondWhatItWasGivenOnce) {
    // The due balance and the coins spent beyond the guest's 15, where the copy signs in first and where the guest
    // does.
    using ByOrder = std::array<int, 2>;
    const struct {
        const char* name;
        int account, level;
        std::string guest, copy, guestAfter;
        bool signsInAsItSpends;
        int bought;
        ByOrder due, spent;
    } shapes[] = {
        {"the second to sign in saw the first's spending", 515, 19, buysCoins(2), refillsLives(19, 2),
         refillsLives(19, 1), false, 100, ByOrder{600, 600}, ByOrder{15, 15}},
        {"each spent and signed in within one launch", 515, 19, buysCoins(2), refillsLives(19, 2), refillsLives(19, 1),
         true, 100, ByOrder{610, 615}, ByOrder{5, 0}},
        {"the copy bought and spent too", 300, 10, buysCoins(2) + refillsLives(10, 11),
         buysCoins(1) + refillsLives(10, 3), "", false, 130, ByOrder{305, 305}, ByOrder{125, 125}},
        {"the copy played past the account", 515, 19, buysCoins(2) + refillsLives(19, 2),
         "progress 45\nwait 3\n" + refillsLives(45, 1), refillsLives(19, 1), false, 100, ByOrder{590, 590},
         ByOrder{40, 40}},
    };
    const std::array<const char*, 3> points{"account-asked", "account-found", "account-merged"};
    int turn = 0;
    for (const auto& shape : shapes)
        for (const bool copyFirst : {true, false})
            for (const bool killed : {false, true}) {
                const char* point = killed ? points[turn++ % points.size()] : nullptr;
                SCOPED_TRACE(fmt::format("{}, {} first{}{}", shape.name, copyFirst ? "the copy" : "the guest",
                                         point ? ", killed at " : "", point ? point : ""));
                const TemporaryFolder cloud, home, guest, copy, other;
                const std::string options = "--cloud-dir " + cloud.path().string(),
                                  second = options + " --machine second";
                const auto coins = [&](const fs::path& device, std::string_view script) {
                    return driveProgram(device, script, device == copy.path() ? second : options)
                        .back()
                        .value("coins", -1);
                };
                const auto row = [&] { return cloudRows(cloud.path(), "pf_userprofile", "FB_Id=acct").at(0); };
                ASSERT_EQ(coins(home.path(), fmt::format("progress 40\ncoins {}\nlogin acct Acc\nwait 5\nstate\n",
                                                         shape.account - 15)),
                          shape.account);
                const Json before = row();
                coins(guest.path(), fmt::format("progress {}\nwait 5\n{}state\n", shape.level, shape.guest));
                copyAll(guest.path(), copy.path());

                const std::string signIn = "login acct Acc\nwait 10\nstate\n";
                const auto playAndSignIn = [&](const fs::path& device, const std::string& play) {
                    const std::string plays = "tutorials off\nwait 3\n" + play;
                    std::string script = plays + signIn;
                    if (!shape.signsInAsItSpends) coins(device, plays + "state\n"), script = "wait 6\n" + signIn;
                    return script;
                };
                std::vector<std::pair<const fs::path*, std::string>> signIns{{&copy.path(), shape.copy},
                                                                             {&guest.path(), shape.guestAfter}};
                if (!copyFirst) std::swap(signIns[0], signIns[1]);
                // Each spends apart before either signs in, unless it signs in as it spends.
                std::vector<std::string> scripts;
                for (const auto& [device, play] : signIns)
                    scripts.push_back(shape.signsInAsItSpends ? "" : playAndSignIn(*device, play));
                for (size_t i = 0; i < signIns.size(); ++i) {
                    const fs::path& device = *signIns[i].first;
                    const std::string script =
                        shape.signsInAsItSpends ? playAndSignIn(device, signIns[i].second) : scripts[i];
                    // Killed on the way, the sign-in completes at the next launch.
                    if (point) ASSERT_TRUE(killedAt(device, script, device == copy.path() ? second : options, point));
                    coins(device, point ? "wait 8\nstate\n" : script);
                }

                std::string shown;
                for (int round = 0; round < 2; ++round)
                    shown += fmt::format("{} {} {} row {}, ", coins(home.path(), "wait 8\nstate\n"),
                                         coins(guest.path(), "wait 8\nstate\n"), coins(copy.path(), "wait 8\nstate\n"),
                                         row().value("Gold", -1));
                const size_t order = copyFirst ? 0 : 1;
                EXPECT_EQ(shown, fmt::format("{0} {0} {0} row {0}, {0} {0} {0} row {0}, ", shape.due[order]));
                const Json after = row();
                EXPECT_EQ(after["PurchasedCoins"], before["PurchasedCoins"].get<int>() + shape.bought) << after.dump();
                EXPECT_EQ(after["SpentCoins"], before["SpentCoins"].get<int>() + shape.spent[order]) << after.dump();
            }
}

// A guest at level 12 with 15 coins, synced, and copied to another computer before or after it buys 100 coins; it signs
// in to an account ahead of it, which takes the purchase. The purchase leaves the guest's own row, whether its save
// landed there before the sign-in or not: the copy, which syncs with that row afterwards, takes none of it, nor does
// the account that the copy signs in to afterwards (a new one, or another that a player at level 40 with 515 holds),
// and the account counts it once; nor does the guest's row count it among its purchases any more. Where the guest spent
// more than it was given, the account takes what it has left of the purchase, and that leaves the row.
TEST(CopiedData, APurchaseThatAnAccountTookLeavesTheGuestsRowAndItsCopies) {
    enum class Then { aNewAccount, theAccount, anotherKnownAccount };
    const struct {
        const char* name;
        bool copiedAfter, signsInAsItBuys;
        int refills, account, copy, rowBought;
        Then copySignsInTo = Then::aNewAccount;
        const char* killedAt = nullptr;
    } cases[] = {
        {"the purchase's save landed before the sign-in", false, false, 0, 615, 15, 0},
        {"bought in the launch of the sign-in", false, true, 0, 615, 15, 0},
        {"copied after the purchase", true, false, 0, 615, 15, 0},
        {"110 of the 115 spent", false, false, 11, 520, 0, 95},
        {"copied after the purchase, and signed in to the account too", true, false, 0, 615, 15, 0, Then::theAccount},
        {"copied after the purchase, and signed in to another known account", true, false, 0, 615, 15, 0,
         Then::anotherKnownAccount},
        {"110 of the 115 spent, and the copy signed in to another known account", false, false, 11, 520, 0, 95,
         Then::anotherKnownAccount},
        {"killed as the sign-in merged", false, false, 0, 615, 15, 0, Then::aNewAccount, "account-merged"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const TemporaryFolder cloud, home, guest, copy, other;
        const std::string options = "--cloud-dir " + cloud.path().string();
        constexpr std::string_view second = "--machine second", guestSync = "tutorials off\nwait 6\nclose\nstate\n";
        const auto coins = [&](const fs::path& device, std::string_view script, std::string_view more = "") {
            return driveProgram(device, script, fmt::format("{} {}", options, more)).back().value("coins", -1);
        };
        const auto guestRow = [&] { return cloudRows(cloud.path(), "pf_userprofile", "FB_Id=1111111").at(0); };
        ASSERT_EQ(coins(home.path(), "progress 40\ncoins 500\nlogin acct Acc\nwait 5\nstate\n"), 515);
        ASSERT_EQ(coins(guest.path(), "progress 12\nwait 5\nstate\n"), 15);
        coins(guest.path(), guestSync);
        if (!test.copiedAfter) copyAll(guest.path(), copy.path());
        const std::string buys = "tutorials off\nwait 3\n" + buysCoins(2) + refillsLives(12, test.refills),
                          signsIn = "login acct Acc\nwait 10\nstate\n";
        if (!test.signsInAsItBuys) {
            coins(guest.path(), buys + "state\n");
            ASSERT_EQ(coins(guest.path(), guestSync), 115 - 10 * test.refills);
            ASSERT_EQ(guestRow().value("Gold", -1), 115 - 10 * test.refills);
        }
        if (test.copiedAfter) copyAll(guest.path(), copy.path());
        const std::string signIn = test.signsInAsItBuys ? buys + signsIn : signsIn;
        if (test.killedAt) ASSERT_TRUE(killedAt(guest.path(), signIn, options, test.killedAt));
        EXPECT_EQ(coins(guest.path(), test.killedAt ? "wait 8\nstate\n" : signIn), test.account);

        // The guest's row as the sign-in left it, and once the copy has synced with it.
        for (const bool synced : {false, true}) {
            SCOPED_TRACE(synced ? "the copy synced" : "signed in");
            if (synced) EXPECT_EQ(coins(copy.path(), guestSync, second), test.copy);
            const Json left = guestRow();
            EXPECT_EQ(left.value("Gold", -1), test.copy) << left.dump();
            EXPECT_EQ(left.value("PurchasedCoins", -1), test.rowBought) << left.dump();
            EXPECT_EQ(left.value("TotalInAppCount", -1), 0) << left.dump();
        }
        // A new account gives the copy 15; another known one, ahead of it, leaves the copy's coins in the guest's row.
        const std::string_view copysAccount = test.copySignsInTo == Then::theAccount ? "acct" : "bcc";
        if (test.copySignsInTo == Then::anotherKnownAccount)
            ASSERT_EQ(coins(other.path(), "progress 40\ncoins 500\nlogin bcc Bcc\nwait 5\nstate\n"), 515);
        const int copyThen = test.copySignsInTo == Then::theAccount            ? test.account
                             : test.copySignsInTo == Then::anotherKnownAccount ? 515
                                                                               : test.copy + 15;
        EXPECT_EQ(coins(copy.path(), fmt::format("login {} Bcc\nwait 10\nstate\n", copysAccount), second), copyThen);
        std::string shown, due;
        for (int round = 0; round < 2; ++round) {
            shown += fmt::format("{} {} {} Acc {} its account {}, ", coins(home.path(), sync),
                                 coins(guest.path(), sync), coins(copy.path(), sync, second),
                                 cloudRows(cloud.path(), "pf_userprofile", "FB_Id=acct").at(0).value("Gold", -1),
                                 cloudRows(cloud.path(), "pf_userprofile", fmt::format("FB_Id={}", copysAccount))
                                     .at(0)
                                     .value("Gold", -1));
            due += fmt::format("{0} {0} {1} Acc {0} its account {1}, ", test.account, copyThen);
        }
        EXPECT_EQ(shown, due);
        const Json account = cloudRows(cloud.path(), "pf_userprofile", "FB_Id=acct").at(0);
        EXPECT_EQ(account.value("TotalInAppCount", -1), 1) << account.dump();
    }
}

// Launches that move coins offline each draw a series of their own, and the row folds those that their folder closed
// into its base. A's launches each spend 10 offline and then sync, sixteen times; B, another device of the account,
// syncs after the second and at the end, and a backup of A's folder from the second is put back in its place at the end
// and plays on: the row stays the size that it had after the first few, every device and the row hold what is due, and
// the row's statistics count every coin spent, also those of the series that it folded.
TEST(OfflineCoins, LaunchesThatSpendOfflineEachFollowedByASyncLeaveTheRowAsSmallAsAFewDid) {
    const TemporaryFolder cloud, first, second, backup;
    const std::string options = "--cloud-dir " + cloud.path().string();
    const auto coins = [&](const fs::path& device, std::string_view script, std::string_view more = "") {
        return driveProgram(device, script, fmt::format("{} {}", options, more)).back().value("coins", -1);
    };
    const auto row = [&] { return cloudRows(cloud.path(), "pf_userprofile", "FB_Id=acctO").at(0); };
    ASSERT_EQ(coins(first.path(), "progress 30\ncoins 500\nlogin acctO Oli\nwait 5\nstate\n"), 515);
    ASSERT_EQ(coins(second.path(), "progress 20\nwait 5\nlogin acctO\nwait 8\nstate\n"), 515);
    const int spentBefore = row().value("SpentCoins", -1);

    constexpr int launches = 16;
    std::vector<size_t> sizes;
    std::string shown, due;
    for (int launch = 1; launch <= launches; ++launch) {
        coins(first.path(), refill, "--offline");
        shown += fmt::format("{} row {}, ", coins(first.path(), sync), row().value("Gold", -1));
        due += fmt::format("{0} row {0}, ", 515 - 10 * launch);
        sizes.push_back(row().dump().size());
        if (launch == 2) {
            copyAll(first.path(), backup.path());
            EXPECT_EQ(coins(second.path(), sync), 495);
        }
    }
    EXPECT_EQ(shown, due);
    // Each launch added 91 bytes to the row when nothing folded.
    EXPECT_LE(sizes.back(), sizes[9] + 16) << fmt::format("{}", fmt::join(sizes, " "));
    EXPECT_EQ(row().value("SpentCoins", -1), spentBefore + 10 * launches);

    constexpr int left = 515 - 10 * launches;
    EXPECT_EQ(coins(second.path(), sync), left) << "B held entries of series that the row folded since";
    // The backup holds series that the row folded and names no more, and goes on with a series of its own.
    copyAll(backup.path(), first.path());
    EXPECT_EQ(coins(first.path(), refill, "--offline"), 485);
    std::string after;
    for (int round = 0; round < 2; ++round)
        after += fmt::format("{} {} row {}, ", coins(first.path(), sync), coins(second.path(), sync),
                             row().value("Gold", -1));
    EXPECT_EQ(after, fmt::format("{0} {0} row {0}, {0} {0} row {0}, ", left - 10)) << row().dump();
}

}  // namespace
}  // namespace puffmere
