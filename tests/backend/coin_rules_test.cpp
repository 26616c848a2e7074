// The coin rules: every credit reaches the balance that won once, and every granted coin is paid once, whichever
// balance wins, in whatever order the devices merge and whatever the power cuts lose.
#include "backend/coins/coin_rules.h"

#include "backend/profile_merge.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

// A purchase or a grant reaches each device's balance once, whichever balance the coin rule chose.
TEST(ProfileCoins, EachCreditReachesTheBalanceThatWonOnce) {
    struct Case {
        const char* name;
        bool cloudWins;
        std::optional<int> rowGold;
        std::optional<CoinCredits> rowCredits;
        int deviceCoins;
        std::optional<CoinCredits> deviceCredits;
        CoinCredits logged;
        int coins, credited;
    } cases[] = {
        {"bought on the other device", false, 150, {{{"o1", 100}}}, 50, CoinCredits{}, {{"o1", 100}}, 150, 100},
        {"bought here", false, 150, {{{"o1", 100}}}, 150, {{{"o1", 100}}}, {{"o1", 100}}, 150, 0},
        {"bought offline elsewhere, known by the row", false, 80, {{{"o3", 30}}}, 50, CoinCredits{}, {}, 80, 30},
        {"granted to the other device", false, 250, {{{"g1", 50}}}, 200, CoinCredits{}, {}, 250, 50},
        {"the row's balance has its credits",
         true,
         900,
         {{{"o1", 100}}},
         200,
         CoinCredits{},
         {{"o1", 100}, {"o2", 40}},
         940,
         40},
        {"a row from before credits has the logged ones",
         true,
         900,
         std::nullopt,
         200,
         CoinCredits{},
         {{"o1", 100}},
         900,
         0},
        {"a device from before credits has the logged ones",
         false,
         900,
         {{{"o1", 100}, {"g1", 50}}},
         200,
         std::nullopt,
         {{"o1", 100}, {"o2", 40}},
         250,
         50},
        {"no credit below one coin", false, 900, {{{"o1", -100}, {"o2", 0}}}, 200, CoinCredits{}, {}, 200, 0},
        {"an unreadable balance", true, std::nullopt, {{{"o1", 100}}}, 200, CoinCredits{}, {}, 300, 100},
    };
    for (const Case& c : cases) {
        const ProfileRow row{.Unique_Id = "row-id", .Gold = c.rowGold, .credits = c.rowCredits};
        const DeviceProfile device{.Coins = c.deviceCoins, .credits = c.deviceCredits};
        const CoinPlan plan = mergeCoins(row, device, c.logged, c.cloudWins);
        EXPECT_EQ(plan.coins, c.coins) << c.name;
        EXPECT_EQ(plan.credited, c.credited) << c.name;
        // The next merge of the same balance finds nothing more to credit.
        const DeviceProfile after{.Coins = plan.coins, .credits = plan.credits};
        EXPECT_EQ(mergeCoins(row, after, c.logged, false).coins, plan.coins) << c.name;
    }
}

// An entry of a series that the balance lacks brings only the places that none of its spans holds: those in the gaps
// between them and beyond the last, given or spent alike.
TEST(ProfileCoins, AnEntryOfASeriesBringsThePlacesThatTheBalancesSpansLack) {
    using Spans = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        Spans held;
        std::pair<int, int> known;
        int brought;
    } cases[] = {
        {"the gap between two spans", {{0, 10}, {20, 30}}, {0, 30}, 10},
        {"a gap of one place", {{0, 10}, {11, 30}}, {0, 30}, 1},
        {"part of a gap and beyond the last span", {{0, 10}, {20, 30}}, {5, 40}, 20},
        {"within a gap", {{0, 10}, {20, 30}}, {12, 18}, 6},
        {"two gaps", {{0, 10}, {20, 30}, {40, 50}}, {0, 50}, 20},
    };
    const auto entries = [](std::string_view prefix, const Spans& spans) {
        CoinCredits entries;
        for (const auto& [from, to] : spans) entries.emplace(seriesCredit(prefix, "A", from, to), to - from);
        return entries;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CoinCredits given = entries(givenCoinsPrefix, c.held);
        const int coins = counted(given, {}).balance;
        const ProfileRow row{.Unique_Id = "row-id", .Gold = 100, .credits = entries(givenCoinsPrefix, {c.known})};
        const CoinPlan plan = mergeCoins(row, {.Coins = coins, .credits = given}, {}, false);
        EXPECT_EQ(plan.credited, c.brought);
        EXPECT_EQ(plan.coins, coins + c.brought);

        DeviceProfile spender{.Coins = 100, .credits = CoinCredits{}};
        spender.debits = entries(spentCoinsPrefix, c.held);
        ProfileRow spentRow{.Unique_Id = "row-id", .Gold = 100, .credits = CoinCredits{}};
        spentRow.debits = entries(spentCoinsPrefix, {c.known});
        EXPECT_EQ(mergeCoins(spentRow, spender, {}, false).coins, 100 - c.brought) << "spent";
    }
}

// The coin rule of a load chooses the balance that wins, and the load's merge, saved in the row read whichever side is
// ahead, takes that row's grant; a save of the balance alone leaves it.
TEST(ProfileCoins, TheLoadsCoinRuleChoosesTheBalanceAndTheMergeTakesTheRowsGrant) {
    struct Case {
        const char* name;
        int rowLevel, deviceLevel;
        bool savedBefore, changedAccount, lost;
        int coins, grant;
    } cases[] = {
        {"the row ahead", 40, 30, true, false, false, 900, 50},
        {"level", 40, 40, true, false, false, 200, 50},
        {"the device ahead", 40, 41, true, false, false, 200, 50},
        {"never saved here", 40, 30, false, false, false, 200, 50},
        {"another account", 10, 30, true, true, false, 900, 50},
        {"the device's balance lost", 10, 30, false, false, true, 900, 50},
        {"a garbled level is the last", 1'000'000'000, 4'335, true, false, false, 200, 50},
    };
    for (const Case& c : cases) {
        const ProfileRow row{.Unique_Id = "row-id", .LastUnlockedLevel = c.rowLevel, .Gold = 900, .CoinsToAdd = 50};
        const DeviceProfile device{.Coins = 200,
                                   .LastUnlockedLevel = c.deviceLevel,
                                   .hasSavedItsRow = c.savedBefore,
                                   .isUserChanged = c.changedAccount,
                                   .credits = CoinCredits{},
                                   .coinsLost = c.lost};
        const CoinPlan plan = mergeCoinsOnLoad(row, device, {}, 4'335);
        EXPECT_EQ(plan.coins, c.coins) << c.name;
        EXPECT_EQ(plan.grant, c.grant) << c.name;
        EXPECT_EQ(plan.clearsGrant(), c.grant > 0) << c.name;
        const CoinPlan balance = mergeCoinsOfBalance(row, device, {});
        EXPECT_FALSE(balance.clearsGrant()) << c.name;
        EXPECT_EQ(balance.coins, c.lost ? 900 : 200) << c.name;
    }
}

// A device from before credits whose own purchase the account's log takes only after the merge read it: the merge
// that starts its credits takes that purchase in, so the next one, which finds it logged, pays nothing more.
// A purchase that the log has not taken (bought offline, or before an account switch) comes on top of whichever
// balance wins, once: also when the row's wins, and once the row and the log hold it.
TEST(ProfileCoins, APurchaseThatTheLogLacksComesOnTopOfTheBalanceThatWinsOnce) {
    const DeviceProfile device{.Coins = 210, .credits = CoinCredits{{"L1", 180}}, .unlogged = {{"L1", 180}}};
    for (const bool cloudWins : {true, false}) {
        const ProfileRow row{.Unique_Id = "row-id", .Gold = 15, .credits = CoinCredits{}};
        const CoinPlan plan = mergeCoins(row, device, {}, cloudWins);
        EXPECT_EQ(plan.coins, cloudWins ? 195 : 210) << cloudWins;
        EXPECT_EQ(plan.credits, (CoinCredits{{"L1", 180}})) << cloudWins;

        const ProfileRow saved{.Unique_Id = "row-id", .Gold = plan.coins, .credits = plan.credits};
        const DeviceProfile after{.Coins = plan.coins, .credits = plan.credits, .unlogged = device.unlogged};
        EXPECT_EQ(mergeCoins(saved, after, {{"L1", 180}}, true).coins, plan.coins) << cloudWins;
    }
}

TEST(ProfileCoins, ADevicesOwnPurchaseThatTheLogLacksYetIsNotPaidAgainOnceLogged) {
    const ProfileRow row{.Unique_Id = "row-id", .Gold = 100, .credits = CoinCredits{{"o1", 100}}};
    DeviceProfile device{.Coins = 230, .credits = std::nullopt};
    device.ownPurchases = {{"o9", 30}};
    const CoinPlan plan = mergeCoins(row, device, {{"o1", 100}}, false);
    EXPECT_EQ(plan.coins, 230);
    EXPECT_EQ(plan.credited, 0);
    const DeviceProfile after{.Coins = plan.coins, .credits = plan.credits};
    EXPECT_EQ(mergeCoins(row, after, {{"o1", 100}, {"o9", 30}}, false).coins, 230) << "logged since";
    EXPECT_EQ(mergeCoins(row, device, {{"o1", 100}}, true).credits.count("o9"), 0u)
        << "the row's balance, which lacks it, takes it when the log does";
}

// A guest who logs in to an account whose profile is further on: the account's balance wins, and what the guest
// bought on the device, which the account's row and log do not hold, comes on top once by its order id. Its grants
// and the rest of its balance stay behind. What the balance of the account's own device includes and its row lacks
// comes only where both keep credits.
TEST(ProfileCoins, AGuestsPurchasesComeOnTopOfTheAccountsBalanceOnce) {
    const std::string receipt = grantReceiptFor("guest-id", "", 0, 50);
    struct Case {
        const char* name;
        std::string deviceId;
        std::optional<CoinCredits> deviceCredits;
        CoinCredits ownPurchases, rowCredits;
        int coins;
    } cases[] = {
        {"bought as a guest", "guest-id", {{{"o9", 100}, {receipt, 50}}}, {}, {{"o1", 20}}, 1000},
        {"a guest from before credits", "guest-id", std::nullopt, {{"o9", 100}}, {{"o1", 20}}, 1000},
        {"the account holds it already", "guest-id", {{{"o9", 100}}}, {}, {{"o1", 20}, {"o9", 100}}, 900},
        {"the account's own device, behind", "row-id", {{{"o9", 100}}}, {}, {{"o1", 20}}, 1000},
        {"a device that never had an id", "", {{{"o9", 100}}}, {}, {{"o1", 20}}, 1000},
    };
    for (const Case& c : cases) {
        const ProfileRow row{.Unique_Id = "row-id", .Gold = 900, .credits = c.rowCredits};
        DeviceProfile device{.Coins = 190, .credits = c.deviceCredits, .Unique_Id = c.deviceId};
        device.ownPurchases = c.ownPurchases;
        const CoinPlan plan = mergeCoins(row, device, {{"o1", 20}}, true);
        EXPECT_EQ(plan.coins, c.coins) << c.name;
        EXPECT_FALSE(plan.credits.contains(receipt)) << c.name;
        // Saved with the account's row, the purchase is in its credits: the next merge pays nothing more.
        const ProfileRow saved{.Unique_Id = "row-id", .Gold = plan.coins, .credits = plan.credits};
        const DeviceProfile after{.Coins = plan.coins, .credits = plan.credits, .Unique_Id = "row-id"};
        EXPECT_EQ(mergeCoins(saved, after, {{"o1", 20}}, true).coins, plan.coins) << c.name;
        EXPECT_EQ(mergeCoins(saved, after, {{"o1", 20}}, false).coins, plan.coins) << c.name;
    }
    const ProfileRow beforeCredits{.Unique_Id = "row-id", .Gold = 900};
    const DeviceProfile own{.Coins = 190, .credits = CoinCredits{{"o9", 100}}, .Unique_Id = "row-id"};
    EXPECT_EQ(mergeCoins(beforeCredits, own, {{"o1", 20}}, true).coins, 900) << "a row from before credits";
}

// A guest joins the account's row: the account's balance, with what the guest bought on top by the order ids and, where
// the guest stands further on (the coin rule would have its balance win), the rest of its balance: its ledger by its
// names (its grants, coins given, less what it spent) and what lies beneath them as an arrival named after the guest,
// so that every device of the account counts it once; behind the row, the rest stays behind. A merge that runs again,
// its save lost or landed, adds nothing twice; a row whose balance cannot be read is left as it is, and the guest's
// balance stands until a merge can read it.
TEST(ProfileCoins, AGuestJoinsTheAccountsRowWithItsWholeBalanceOnTopAsAnArrival) {
    const std::string receipt = grantReceiptFor("guest-id", "", 0, 50);
    const ProfileRow account{.Unique_Id = "row-id", .Gold = 900, .credits = CoinCredits{{"o1", 20}}};
    DeviceProfile guest{.Coins = 190,
                        .credits = CoinCredits{{"o9", 100}, {receipt, 50}, {givenCoinsCredit("G", 0, 35), 35}},
                        .Unique_Id = "guest-id"};
    guest.givenCoins = 35;
    guest.spentCoins = 5;
    // Beneath the guest's ledger: 5 coins, with the 5 spent that no entry names, as an arrival named after the guest.
    const std::string arrival = arrivalCredit("a5975ab4ba63ee37c91ac9733f0641ee", 0, 5);
    const CoinCredits joinedCredits{
        {"o1", 20}, {"o9", 100}, {receipt, 50}, {givenCoinsCredit("G", 0, 35), 35}, {arrival, 5}};
    const CoinPlan behind = mergeCoins(account, guest, {{"o1", 20}}, true);
    EXPECT_EQ(behind.coins, 1000);
    CoinCredits bought = behind.credits;
    std::erase_if(bought, [](const auto& entry) { return entry.first.starts_with(behindPrefix); });
    EXPECT_EQ(bought, (CoinCredits{{"o1", 20}, {"o9", 100}})) << "the rest under the guest's mark, which counts none";
    const CoinPlan joined = mergeCoins(account, guest, {{"o1", 20}}, false);
    EXPECT_EQ(joined.coins, 1090);
    EXPECT_EQ(joined.credits, joinedCredits);
    EXPECT_EQ(joined.ledgerOf, "row-id");
    EXPECT_EQ(counted(joined.credits, joined.debits).given, 35) << "the guest's coins given count with the arrival";
    EXPECT_EQ(counted(joined.credits, joined.debits).spent, 5);
    const DeviceProfile again{.Coins = 1090, .credits = joined.credits, .Unique_Id = "row-id", .ledgerOf = "row-id"};
    for (const bool cloudWins : {false, true})
        EXPECT_EQ(mergeCoins(account, again, {{"o1", 20}}, cloudWins).coins, 1090) << "the merge's save lost";
    const ProfileRow landed{
        .Unique_Id = "row-id", .Gold = 1090, .credits = joined.credits, .debits = {}, .coinBase = joined.base};
    EXPECT_EQ(mergeCoins(landed, again, {{"o1", 20}}, false).coins, 1090) << "the save landed";

    // The account's other device, which saves its own balance of 900 after the join, comes to the same balance.
    const DeviceProfile home{
        .Coins = 900, .credits = CoinCredits{{"o1", 20}}, .Unique_Id = "row-id", .ledgerOf = "row-id"};
    for (const bool cloudWins : {false, true}) {
        const CoinPlan plan = mergeCoins(landed, home, {{"o1", 20}}, cloudWins);
        EXPECT_EQ(plan.coins, 1090) << cloudWins;
        EXPECT_EQ(plan.base, joined.base) << cloudWins;
    }

    // Behind its row's own balance: a guest that spent more than the rest of what it holds.
    DeviceProfile spender = guest;
    spender.Coins = 60;
    const CoinPlan owes = mergeCoins(account, spender, {{"o1", 20}}, false);
    EXPECT_EQ(owes.coins, 960);
    EXPECT_EQ(owes.debits, (CoinCredits{{arrival, 125}}));

    ProfileRow unreadable = account;
    unreadable.Gold.reset();
    const CoinPlan left = mergeCoins(unreadable, guest, {{"o1", 20}}, false);
    EXPECT_TRUE(left.leavesBalance);
    EXPECT_EQ(left.coins, 190);
    EXPECT_TRUE(left.ledgerOf.empty());
    DeviceProfile waiting = guest;
    waiting.Unique_Id = "row-id";
    waiting.credits = left.credits;
    waiting.ledgerOf = "guest-id";
    EXPECT_EQ(mergeCoins(account, waiting, {{"o1", 20}}, false).coins, 1090) << "the row read again";
}

// A copy of a guest's data holds a purchase of 100 that left the guest's own row for an account, by a debit of all of
// it, or of 5 where the guest had spent 110 of its 115: joining that account, it brings the purchase as it stood
// before it left; joining another, neither the purchase nor what it brought there, ahead of the row or behind it.
TEST(ProfileCoins, APurchaseThatLeftAGuestsRowForAnAccountComesToThatAccountAlone) {
    const ProfileRow account{.Unique_Id = "row-id", .Gold = 900, .credits = CoinCredits{{"o1", 20}}};
    struct Case {
        const char* name;
        const char* leftFor;
        bool behind, spent;
        int balance;
    } cases[] = {
        {"for this account, ahead", "row-id", false, false, 1015},
        {"for this account, behind", "row-id", true, false, 1000},
        {"for another, ahead", "other-id", false, false, 915},
        {"for another, behind", "other-id", true, false, 900},
        {"for this account, having spent, behind", "row-id", true, true, 905},
        {"for another, having spent, ahead", "other-id", false, true, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceProfile copy{.Coins = c.spent ? 0 : 15, .credits = CoinCredits{{"o9", 100}}, .Unique_Id = "guest-id"};
        copy.debits = {{leftFor(c.leftFor, "o9"), c.spent ? 5 : 100}};
        if (c.spent) copy.debits.emplace(seriesCredit(spentCoinsPrefix, "G", 0, 110), 110);
        const bool here = std::string_view(c.leftFor) == "row-id";
        EXPECT_EQ(purchasesBrought(copy, "row-id").size(), here ? 1u : 0u);
        const CoinPlan plan = mergeCoins(account, copy, {{"o1", 20}}, c.behind);
        EXPECT_EQ(plan.coins, c.balance);
        EXPECT_EQ(plan.credits.contains("o9"), here);
        EXPECT_FALSE(std::ranges::any_of(plan.debits, [](const auto& debit) {
            return debit.first.find(leftPrefix) != std::string::npos;
        })) << "no debit that says a purchase left comes";
    }
}

// A guest at the account's level or beyond brings what it was given and spent before its ledger into the account's coin
// statistics, whatever lies beneath its ledger: coins, none (it spent what it held then), or a debt.
TEST(ProfileCoins, AGuestAheadBringsWhatItWasGivenAndSpentAlsoWithNothingBeneathItsLedger) {
    const ProfileRow account{.Unique_Id = "row-id", .Gold = 900, .credits = CoinCredits{{"o1", 20}}};
    struct Case {
        const char* name;
        int coins, balance;
    } cases[] = {
        {"coins beneath", 140, 1040},
        {"nothing beneath", 100, 1000},
        {"a debt beneath", 60, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceProfile guest{.Coins = c.coins, .credits = CoinCredits{{"o9", 100}}, .Unique_Id = "guest-id"};
        guest.givenCoins = 30;
        guest.spentCoins = 30;
        const CoinPlan plan = mergeCoins(account, guest, {{"o1", 20}}, false);
        EXPECT_EQ(plan.coins, c.balance);
        const CoinCounts counts = counted(plan.credits, plan.debits);
        EXPECT_EQ(counts.given, 30);
        EXPECT_EQ(counts.spent, 30);
        EXPECT_EQ(counts.bought, 120);
    }
}

// Two copies of one guest's data, each given coins of its own after the copy, join the account in turn: what they share
// comes once, and what each was given once.
TEST(ProfileCoins, TwoCopiesOfAGuestThatJoinTheAccountInTurnBringWhatTheyShareOnce) {
    const ProfileRow account{.Unique_Id = "row-id", .Gold = 900, .credits = CoinCredits{{"o1", 20}}};
    const auto copy = [](std::string_view series, int given) {
        DeviceProfile guest{.Coins = 190 + given,
                            .credits = CoinCredits{{"o9", 100},
                                                   {givenCoinsCredit("G", 0, 35), 35},
                                                   {givenCoinsCredit(series, 0, given), given}},
                            .Unique_Id = "guest-id",
                            .ledgerOf = "guest-id"};
        guest.givenCoins = 35 + given;
        guest.spentCoins = 5;
        return guest;
    };
    const CoinPlan first = mergeCoins(account, copy("A", 20), {{"o1", 20}}, false);
    ASSERT_EQ(first.coins, 1110);
    const ProfileRow landed{
        .Unique_Id = "row-id", .Gold = 1110, .credits = first.credits, .debits = first.debits, .coinBase = first.base};
    const CoinPlan second = mergeCoins(landed, copy("B", 30), {{"o1", 20}}, false);
    EXPECT_EQ(second.coins, 1140);
    EXPECT_EQ(counted(second.credits, second.debits).given, 85);
    EXPECT_EQ(counted(second.credits, second.debits).spent, 5);

    // Behind the row, two copies of a guest that spent 95 beyond what it was given take those 95 once.
    DeviceProfile spender{.Coins = 5, .credits = CoinCredits{{"o9", 100}}, .Unique_Id = "guest-id"};
    spender.givenCoins = 15;
    spender.spentCoins = 110;
    const CoinPlan once = mergeCoins(account, spender, {{"o1", 20}}, true);
    ASSERT_EQ(once.coins, 905);
    const ProfileRow spent{
        .Unique_Id = "row-id", .Gold = 905, .credits = once.credits, .debits = once.debits, .coinBase = once.base};
    EXPECT_EQ(mergeCoins(spent, spender, {{"o1", 20}}, true).coins, 905);
}

// Two copies of a guest behind the account, each with spending of its own after the copy, join it in either order: the
// guest's purchases come once, less what the two together spent beyond what the guest was given, once, whatever each
// copy saw of the other's spending (through the guest's own row) and whichever joins first, and the account's devices
// that merge again add nothing. Where one copy joins ahead of the account, with the rest of the guest's balance, each
// coin that either copy spent or was given counts once.
TEST(ProfileCoins, TwoCopiesOfAGuestBehindTheAccountTakeWhatTheySpentBeyondWhatItWasGivenOnce) {
    const auto spent = [](std::string_view series, int coins) {
        return CoinCredits::value_type{seriesCredit(spentCoinsPrefix, series, 0, coins), coins};
    };
    const auto guest = [](int coins, CoinCredits credits, CoinCredits debits, int given = 0) {
        DeviceProfile device{.Coins = coins, .credits = std::move(credits), .Unique_Id = "guest-id"};
        device.debits = std::move(debits);
        device.givenCoins = given;
        return device;
    };
    struct Case {
        const char* name;
        int account;
        DeviceProfile first, second;
        int due, spent, given = 0;
        // The first copy is ahead of the account.
        bool firstAhead = false;
    } cases[] = {
        // A guest with 15 beneath its ledger that bought 100; the copy spent 20, the guest 10, having seen the copy's.
        {"the guest saw the copy's spending", 515, guest(95, {{"o9", 100}}, {spent("C", 20)}),
         guest(85, {{"o9", 100}}, {spent("C", 20), spent("G", 10)}), 600, 15},
        {"neither saw the other's", 515, guest(95, {{"o9", 100}}, {spent("C", 20)}),
         guest(105, {{"o9", 100}}, {spent("G", 10)}), 600, 15},
        // The guest bought 100 and spent 110; its copy, made after, bought 30 and spent 30.
        {"the copy bought and spent more", 300, guest(5, {{"o9", 100}}, {spent("G", 110)}),
         guest(5, {{"o9", 100}, {"o8", 30}}, {spent("G", 110), spent("C", 30)}), 305, 125},
        // The guest spent 20 before the copy; then the copy, ahead, 10, and the guest 10: 40 spent of 115.
        {"the copy ahead", 515, guest(85, {{"o9", 100}}, {spent("G", 20), spent("C", 10)}, 15),
         guest(85, {{"o9", 100}}, {spent("G", 30)}, 15), 590, 40, 15, true},
        {"the copy ahead, the guest saw its spending", 515,
         guest(85, {{"o9", 100}}, {spent("G", 20), spent("C", 10)}, 15),
         guest(75, {{"o9", 100}}, {spent("G", 30), spent("C", 10)}, 15), 590, 40, 15, true},
        {"the copy ahead, with nothing beneath its ledger", 515,
         guest(70, {{"o9", 100}}, {spent("G", 20), spent("C", 10)}), guest(70, {{"o9", 100}}, {spent("G", 30)}), 575,
         40, 0, true},
    };
    for (const Case& c : cases)
        for (const bool swapped : {false, true}) {
            SCOPED_TRACE(fmt::format("{}{}", c.name, swapped ? ", the other first" : ""));
            const DeviceProfile& first = swapped ? c.second : c.first;
            const DeviceProfile& second = swapped ? c.first : c.second;
            const auto behind = [&](const DeviceProfile& copy) { return !c.firstAhead || &copy != &c.first; };
            ProfileRow row{.Unique_Id = "row-id", .Gold = c.account, .credits = CoinCredits{}, .coinBase = c.account};
            const auto save = [&](const CoinPlan& plan) {
                row.Gold = plan.coins, row.credits = plan.credits, row.debits = plan.debits, row.coinBase = plan.base;
            };
            const CoinPlan once = mergeCoins(row, first, {}, behind(first));
            save(once);
            const CoinPlan both = mergeCoins(row, second, {}, behind(second));
            save(both);
            EXPECT_EQ(both.coins, c.due);
            EXPECT_EQ(counted(both.credits, both.debits).spent, c.spent);
            EXPECT_EQ(counted(both.credits, both.debits).given, c.given);
            EXPECT_EQ(counted(both.credits, both.debits).bought, c.due - c.account + c.spent - c.given);
            // Either copy merging again, its save lost, or once in the account's ledger, adds nothing.
            for (const CoinPlan* taken : {&once, &both}) {
                DeviceProfile joined{
                    .Coins = taken->coins, .credits = taken->credits, .Unique_Id = "row-id", .ledgerOf = "row-id"};
                joined.debits = taken->debits;
                EXPECT_EQ(mergeCoins(row, joined, {}, false).coins, c.due);
            }
            EXPECT_EQ(mergeCoins(row, second, {}, behind(second)).coins, c.due) << "the second copy's save lost";
        }
}

// A guest behind the row that it joins brings what it bought less what it spent beyond what it was given, as coins
// spent: no coin that it spent comes back, and no more than it bought comes, nor less than none.
TEST(ProfileCoins, AGuestBehindTheRowBringsWhatItBoughtLessWhatItSpentBeyondWhatItWasGiven) {
    const ProfileRow account{.Unique_Id = "row-id", .Gold = 900, .credits = CoinCredits{{"o1", 20}}};
    struct Case {
        const char* name;
        int coins, debt, balance, spent;
    } cases[] = {
        {"spent beyond what it was given", 5, 0, 905, 95},
        {"given more than it spent", 150, 0, 1000, 0},
        {"owing more than it bought", 0, 130, 900, 100},
    };
    for (const Case& c : cases) {
        DeviceProfile guest{.Coins = c.coins, .credits = CoinCredits{{"o9", 100}}, .Unique_Id = "guest-id"};
        guest.debt = c.debt;
        guest.givenCoins = 15;
        guest.spentCoins = 110;
        const CoinPlan plan = mergeCoins(account, guest, {{"o1", 20}}, true);
        EXPECT_EQ(plan.coins, c.balance) << c.name;
        EXPECT_EQ(counted(plan.credits, plan.debits).spent, c.spent) << c.name;
        EXPECT_EQ(counted(plan.credits, plan.debits).given, 0) << c.name;
    }
}

// A device that came over to another account by a switch: what the player earned and spent on it since, named in its
// ledger, goes on top of the account's balance as the row holds it by then, by every merge, and once the row holds the
// switch's mark, only what the row lacks of it. A balance that cannot be read is left alone.
TEST(ProfileCoins, WhatAPlayerDidSinceASwitchGoesOnTopOfTheAccountsBalanceAndAnUnreadableOneIsLeftAlone) {
    const auto given = [](int to) { return CoinCredits{{givenCoinsCredit("D", 0, to), to}}; };
    const CoinCredits spent30{{seriesCredit(spentCoinsPrefix, "D", 0, 30), 30}};
    struct Case {
        const char* name;
        std::optional<int> rowGold;
        CoinCredits rowCredits;
        std::set<std::string, std::less<>> rowMarks;
        int deviceCoins;
        CoinCredits own, debits, unlogged;
        int coins;
        bool marks, leaves;
    } cases[] = {
        {"earned meanwhile", 92, {}, {}, 132, given(40), {}, {}, 132, true, false},
        {"spent meanwhile", 92, {}, {}, 62, {}, spent30, {}, 62, true, false},
        {"the row moved on meanwhile", 150, {}, {}, 132, given(40), {}, {}, 190, true, false},
        {"bought and earned meanwhile", 92, {}, {}, 312, given(40), {}, {{"o1", 180}}, 312, true, false},
        {"spent more than the row now holds", 10, {}, {}, 62, {}, spent30, {}, 0, true, false},
        {"the row took it already", 132, given(40), {"switch-1"}, 140, given(48), {}, {}, 140, false, false},
        {"the row took it and another device's since",
         162,
         [&] {
             CoinCredits both = given(40);
             both.emplace(givenCoinsCredit("E", 0, 30), 30);
             return both;
         }(),
         {"switch-1", "switch-2"},
         140,
         given(48),
         {},
         {},
         170,
         false,
         false},
        {"a mark of another switch", 92, {}, {"switch-0"}, 132, given(40), {}, {}, 132, true, false},
        {"the row's balance cannot be read", std::nullopt, {}, {}, 40, given(40), {}, {}, 40, false, true},
    };
    for (const Case& c : cases) {
        const ProfileRow row{.Unique_Id = "bob",
                             .LastUnlockedLevel = 12,
                             .Gold = c.rowGold,
                             .CoinsToAdd = 50,
                             .credits = c.rowCredits,
                             .arrivalsTaken = c.rowMarks};
        DeviceProfile device{.Coins = c.deviceCoins,
                             .LastUnlockedLevel = 12,
                             .hasSavedItsRow = true,
                             .isUserChanged = true,
                             .ownPurchases = c.own,
                             .Unique_Id = "bob",
                             .unlogged = c.unlogged,
                             .arrival = "switch-1"};
        device.debits = c.debits;
        // The load's merge, and a save's once the switch's merge has left the balance to a later one.
        for (const CoinPlan& plan : {mergeCoinsOnLoad(row, device, {}, 4'335), mergeCoinsOnSave(row, device, {}),
                                     mergeCoinsOfBalance(row, device, {})}) {
            EXPECT_EQ(plan.coins, c.coins) << c.name;
            EXPECT_EQ(plan.arrivalMark, c.marks ? "switch-1" : "") << c.name;
            EXPECT_EQ(plan.arrivalSettled, c.rowMarks.contains("switch-1")) << c.name;
            EXPECT_EQ(plan.leavesBalance, c.leaves) << c.name;
            if (c.leaves) EXPECT_FALSE(plan.clearsGrant()) << c.name;
        }
    }
}

TEST(ProfileCoins, AGrantsReceiptFollowsFromTheRowSoALostClearPaysNothingMore) {
    const std::string first = grantReceiptFor("row-id", "", 0, 50);
    EXPECT_EQ(first, grantReceiptFor("row-id", "", 0, 50));
    EXPECT_NE(first, grantReceiptFor("row-id", first, 0, 50)) << "the next grant of the same coins";
    EXPECT_NE(first, grantReceiptFor("row-id", "", 0, 60));
    EXPECT_NE(first, grantReceiptFor("other-id", "", 0, 50));

    const ProfileRow row{.Unique_Id = "row-id", .Gold = 200, .CoinsToAdd = 50};
    CoinPlan plan = mergeCoins(row, {.Coins = 200, .credits = CoinCredits{}}, {}, false);
    EXPECT_EQ(plan.grant, 50);
    EXPECT_EQ(plan.grantReceipt, first);
    EXPECT_EQ(plan.withGrant(plan.credits), (CoinCredits{{first, 50}}));
    // The cloud lost the save that cleared it, after the device had been paid.
    plan = mergeCoins(row, {.Coins = 250, .credits = CoinCredits{{first, 50}}}, {}, false);
    EXPECT_EQ(plan.coins + plan.grant, 250);
    EXPECT_TRUE(plan.clearsGrant()) << "the row is cleared all the same";
    EXPECT_EQ(plan.withGrant(plan.credits), (CoinCredits{{first, 50}}));
    // And the operators added 30 coins to the grant that came back: only those are paid, under their own receipt.
    const ProfileRow added{.Unique_Id = "row-id", .Gold = 200, .CoinsToAdd = 80};
    plan = mergeCoins(added, {.Coins = 250, .credits = CoinCredits{{first, 50}}}, {}, false);
    EXPECT_EQ(plan.coins + plan.grant, 280);
    EXPECT_EQ(plan.grantReceipt, grantReceiptFor("row-id", "", 50, 80));
    // A balance that holds the added coins' receipt but not the first one's (its entry garbled in a partial row) is
    // paid the places that it lacks below the receipt, never those that the receipt holds a second time.
    const std::string second = grantReceiptFor("row-id", "", 50, 80);
    plan = mergeCoins(added, {.Coins = 230, .credits = CoinCredits{{second, 30}}}, {}, false);
    EXPECT_EQ(plan.grant, 50);
    EXPECT_EQ(plan.coins + plan.grant, 280);
    plan = mergeCoins(added, {.Coins = 280, .credits = plan.withGrant(plan.credits)}, {}, false);
    EXPECT_EQ(plan.coins + plan.grant, 280) << "and once paid, nothing more";
}

// The operators' list of the placements of the grant that waits, read only when it adds up to the coins that wait.
TEST(ProfileCoins, TheGrantsPlacementsAreReadOnlyWhenTheyAddUpToWhatWaits) {
    struct Case {
        const char* placed;
        int waiting;
        size_t placements;
    } cases[] = {
        {"a=30", 30, 1}, {"a=30|b=7", 37, 2}, {"a=30|b=7", 30, 0}, {"a", 30, 0},
        {"", 30, 0},     {"a=0|b=30", 30, 0}, {"=30", 30, 0},      {"a=30|", 30, 0},
    };
    for (const Case& c : cases) {
        const auto placements = grantPlacements(c.placed, c.waiting);
        EXPECT_EQ(placements ? placements->size() : 0u, c.placements) << c.placed << " for " << c.waiting;
    }
    EXPECT_EQ(withEntry(withEntry("", "a", 30), "b", 7), "a=30|b=7");
}

// The operators' tool: coins added to a grant that waits, or a new grant with a mark of its own.
void placeGrant(ProfileRow& row, int coins, int& placements) {
    if (row.CoinsToAdd <= 0) row.GrantPlaced.clear();
    row.GrantPlaced = withEntry(row.GrantPlaced, fmt::format("placed-{}", ++placements), coins);
    row.CoinsToAdd += coins;
}

// The cloud's history of a row, cut by power failures. "+N": the operators grant N coins, which the cloud keeps; "*N":
// the same, but the cloud has not kept it yet; "A" or "B": that device loads the row and saves it, taking the grant;
// "!": a power cut, which takes the row back to what the cloud last kept; ".": the cloud keeps what it holds. Whatever
// the cuts, every coin granted and not lost with its grant reaches each device once, and the row's balance with it;
// a grant lost whole after a device was paid stays paid.
TEST(ProfileCoins, EveryGrantedCoinIsPaidOnceWhateverThePowerCutsLose) {
    struct Case {
        const char* history;
        int granted;
    } cases[] = {
        {"+50 A", 50},
        {"+50 A ! A", 50},
        {"+50 A ! +30 A", 80},
        {"+50 A ! +30 A ! A", 80},
        {"+50 A ! +30 A ! +20 A", 100},
        {"+50 A ! +30 A ! +20 A ! +10 A", 110},
        {"+50 A ! ! +30 A ! +20 A", 100},
        {"+50 A . +30 A ! +20 A ! +10 A", 110},
        {"+50 A ! +30 B", 80},
        {"+50 A ! +30 A ! +20 B", 100},
        {"+50 A ! +30 B ! +20 A", 100},
        {"+50 A B ! +30 A ! +20 B", 100},
        {"*30 A ! +7 A", 37},
        {"*30 A ! A +7 A", 37},
        {"*30 A ! +7 B", 37},
        {"*30 A ! *7 A ! +7 A", 44},
        {"*30 A ! +7 A ! A", 37},
        {"+30 *20 A ! +7 A", 57},
        {"+30 *20 A ! +7 B", 57},
        {"+30 *20 A ! A +7 A", 57},
        {"+30 *20 A ! *7 B ! +5 A B", 62},
    };
    struct Device {
        int coins = 200;
        CoinCredits credits;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history);
        ProfileRow row{.Unique_Id = "row-id", .Gold = 200, .credits = CoinCredits{}};
        ProfileRow kept = row;
        std::map<char, Device> devices{{'A', {}}, {'B', {}}};
        int placements = 0;
        const auto sync = [&](Device& device) {
            const CoinPlan plan = mergeCoins(row, {.Coins = device.coins, .credits = device.credits}, {}, false);
            const CoinCredits paid = plan.withGrant(plan.credits);
            device = {plan.coins + plan.grant, paid};
            row.Gold = device.coins;
            row.credits = paid;
            if (plan.clearsGrant()) row.CoinsToAdd = 0, row.GrantReceipt = plan.grantReceipt;
        };
        for (const std::string& step : split(c.history, ' ')) {
            if (step.starts_with('+') || step.starts_with('*')) {
                placeGrant(row, std::stoi(std::string(step.substr(1))), placements);
                if (step.starts_with('+')) kept = row;
            } else if (step == "!") {
                row = kept;
            } else if (step == ".") {
                kept = row;
            } else {
                sync(devices.at(step[0]));
            }
        }
        for (int round = 0; round < 2; ++round) {
            for (auto& [name, device] : devices) {
                sync(device);
                EXPECT_EQ(device.coins, 200 + c.granted) << "device " << name << ", round " << round;
            }
        }
        EXPECT_EQ(row.Gold, 200 + c.granted);
        EXPECT_EQ(row.CoinsToAdd, 0);
    }
}

// Two devices of one account, their purchases, their kills and their races for the row. As above, with: "bA", A buys
// 100 coins, which the account's log keeps; "kA", A is killed after its save landed and before the grant was paid;
// Coins given in play are credited by their places in the series of the device that was given them: a balance takes
// the places that it lacks, its credits hold each series as one span where the places follow on, and a guest's stay
// behind when it logs in to a known account.
TEST(ProfileCoins, CoinsGivenInPlayAreCreditedByTheirPlacesAndAGuestsStayBehind) {
    CoinCredits credits{{"o1", 100}, {givenCoinsCredit("A", 0, 20), 20}};
    addAtPlaces(credits, givenCoinsPrefix, "A", 20, 15);
    EXPECT_EQ(credits, (CoinCredits{{"o1", 100}, {givenCoinsCredit("A", 0, 35), 35}}));
    addAtPlaces(credits, givenCoinsPrefix, "A", 50, 5);
    EXPECT_EQ(credits.size(), 3u) << "a gap between the places keeps two spans";

    const ProfileRow row{
        .Unique_Id = "row-id", .Gold = 220, .credits = CoinCredits{{givenCoinsCredit("A", 0, 20), 20}}};
    const DeviceProfile device{.Coins = 240, .credits = CoinCredits{{givenCoinsCredit("A", 0, 40), 40}}};
    const CoinPlan plan = mergeCoins(row, device, {}, true);
    EXPECT_EQ(plan.coins, 240);
    EXPECT_EQ(plan.credited, 20);
    EXPECT_EQ(plan.creditedGiven, 20);
    EXPECT_EQ(plan.credits, device.credits);

    DeviceProfile uncredited{.Coins = 210, .credits = std::nullopt};
    uncredited.ownPurchases = {{givenCoinsCredit("D", 0, 10), 10}};
    EXPECT_EQ(mergeCoins(row, uncredited, {}, true).coins, 230)
        << "a device that keeps no credits yet brings what it was given among its own";

    const DeviceProfile guest{
        .Coins = 140, .credits = CoinCredits{{"g1", 100}, {givenCoinsCredit("G", 0, 40), 40}}, .Unique_Id = "guest-id"};
    const CoinPlan login =
        mergeCoins(ProfileRow{.Unique_Id = "row-id", .Gold = 500, .credits = CoinCredits{}}, guest, {}, true);
    EXPECT_EQ(login.coins, 600) << "what the guest bought comes on top, not what it was given";
    EXPECT_EQ(login.creditedGiven, 0);
}

// "AB", both read the row, A's save lands first and B's goes only on its condition (no grant taken since its read);
// "$A", A saves its balance alone; "lA", A's saved game is lost, and the row's balance wins at its next merge; "gA", A
// is given 20 coins in play; "rA", the row is ahead of A from then on, so the row's balance wins A's merges. Every
// coin bought, granted or given reaches each device once, whatever the order, also where a cloud put back from a copy
// older than a grant (placed by "*N", which the copy lacks) lost it whole after a device was paid.
TEST(ProfileCoins, EveryCoinBoughtOrGrantedReachesEachDeviceOnceWhateverTheOrder) {
    struct Case {
        const char* history;
        int added;
    } cases[] = {
        {"bA B", 100},
        {"+50 kA A B", 50},
        {"+50 kA ! A B", 50},
        {"+50 AB", 50},
        {"+50 AB ! BA", 50},
        {"bA +50 $B A", 150},
        {"+50 A $B ! B", 50},
        {"+50 kA $B ! bB +30 BA", 180},
        {"+50 A lA B", 50},
        {"+50 A ! lA +30 B", 80},
        {"+50 A ! +30 BA", 80},
        {"+50 A ! bB +30 kB $A B", 180},
        {"bA bB +50 AB ! kB +20 $A lB", 270},
        {"gA B A B", 20},
        {"gA bB B rA A", 120},
        {"gA A B gA rA bB B A", 140},
        {"gA gB AB ! rB B A", 40},
        {"gA A lA B", 20},
        {"gA +50 kA rA bB B A", 170},
        {"*50 A ! B rA A", 50},
        {"*50 A ! rA A B", 50},
        {"*50 A B ! rA rB bB B A", 150},
    };
    struct Device {
        int coins = 200;
        std::optional<CoinCredits> credits = CoinCredits{};
        bool lost = false;
        bool behind = false;
        int given = 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history);
        ProfileRow row{.Unique_Id = "row-id", .Gold = 200, .credits = CoinCredits{}};
        ProfileRow kept = row;
        CoinCredits logged;
        std::map<char, Device> devices{{'A', {}}, {'B', {}}};
        int placements = 0;
        // A merge with the row as read; true when the save lands.
        const auto merged = [&](Device& device, const ProfileRow& read, bool alone) {
            CoinPlan plan = mergeCoins(read, {.Coins = device.coins, .credits = device.credits}, logged,
                                       device.lost || device.behind);
            if (alone) plan.leaveGrant();
            device.coins = plan.coins, device.credits = plan.credits;
            if (row.GrantReceipt != read.GrantReceipt ||
                (plan.clearsGrant() && (row.CoinsToAdd != read.CoinsToAdd || row.GrantPlaced != read.GrantPlaced)))
                return std::pair(plan, false);
            device.lost = false;
            row.Gold = plan.coins + plan.grant;
            row.credits = plan.withGrant(plan.credits);
            if (plan.clearsGrant()) row.CoinsToAdd = 0, row.GrantReceipt = plan.grantReceipt;
            return std::pair(plan, true);
        };
        const auto paid = [](Device& device, const CoinPlan& plan) {
            device.coins += plan.grant;
            device.credits = plan.withGrant(*device.credits);
        };
        const auto sync = [&](Device& device) {
            if (const auto [plan, landed] = merged(device, row, false); landed) paid(device, plan);
        };
        int orders = 0;
        for (const std::string& step : split(c.history, ' ')) {
            if (step.starts_with('+') || step.starts_with('*')) {
                placeGrant(row, std::stoi(std::string(step.substr(1))), placements);
                if (step.starts_with('+')) kept = row;
                continue;
            }
            if (step == "!") {
                row = kept;
                continue;
            }
            if (step == ".") {
                kept = row;
                continue;
            }
            Device& device = devices.at(step.back());
            if (step.size() == 1) {
                sync(device);
            } else if (step[0] == 'b') {
                const std::string order = fmt::format("order-{}", ++orders);
                device.coins += 100;
                if (device.credits) device.credits->emplace(order, 100);
                logged.emplace(order, 100);
            } else if (step[0] == 'k' || step[0] == '$') {
                merged(device, row, step[0] == '$');
            } else if (step[0] == 'l') {
                device = {.coins = 15, .credits = std::nullopt, .lost = true, .given = device.given};
            } else if (step[0] == 'g') {
                device.coins += 20;
                if (device.credits)
                    addAtPlaces(*device.credits, givenCoinsPrefix, std::string(1, step.back()), device.given, 20);
                device.given += 20;
            } else if (step[0] == 'r') {
                device.behind = true;
            } else {
                // Both read the row as it stood: the first one's save changes it, through the merge's hold on it.
                const ProfileRow read = row;  // NOLINT(performance-unnecessary-copy-initialization)
                Device& first = devices.at(step[0]);
                if (const auto [plan, landed] = merged(first, read, false); landed) paid(first, plan);
                if (const auto [plan, landed] = merged(device, read, false); landed) paid(device, plan);
            }
        }
        for (int round = 0; round < 2; ++round) {
            for (auto& [name, device] : devices) {
                sync(device);
                EXPECT_EQ(device.coins, 200 + c.added) << "device " << name << ", round " << round;
            }
        }
        EXPECT_EQ(row.Gold, 200 + c.added);
        EXPECT_EQ(row.CoinsToAdd, 0);
    }
}

// A device of an account, as the coins' book keeps its balance: below none while its ledger is, and shown as none.
struct LedgerDevice {
    int level = 20;
    int balance = 0;
    CoinCredits credits, debits;
    std::string ledgerOf = "row-id";

    DeviceProfile view() const {
        DeviceProfile device{.Coins = std::max(balance, 0),
                             .LastUnlockedLevel = level,
                             .hasSavedItsRow = true,
                             .credits = credits,
                             .Unique_Id = "row-id"};
        device.debits = debits;
        device.debt = std::max(-balance, 0);
        device.ledgerOf = ledgerOf;
        return device;
    }
    void take(const CoinPlan& plan) {
        balance = plan.coins - plan.debt;
        credits = plan.credits;
        debits = plan.debits;
        if (!plan.ledgerOf.empty()) ledgerOf = plan.ledgerOf;
    }
    int shown() const { return std::max(balance, 0); }
    void give(std::string_view series, int from, int coins) {
        addAtPlaces(credits, givenCoinsPrefix, series, from, coins);
        balance += coins;
    }
    void spend(std::string_view series, int from, int coins) {
        addAtPlaces(debits, spentCoinsPrefix, series, from, coins);
        balance -= coins;
    }
};

// The account's row, which each merge's save leaves as the device took it.
struct LedgerRow {
    ProfileRow row{.Unique_Id = "row-id", .LastUnlockedLevel = 20, .Gold = 0, .credits = CoinCredits{}};
    void save(const CoinPlan& plan, int level) {
        row.Gold = plan.coins;
        row.credits = plan.credits;
        row.debits = plan.debits;
        row.coinBase = plan.base;
        row.LastUnlockedLevel = std::max(row.LastUnlockedLevel, level);
    }
    // A launch of the device: the session's load, and the save after a level.
    void sync(LedgerDevice& device) {
        const CoinPlan loaded = mergeCoinsOnLoad(row, device.view(), {}, 4'335);
        device.take(loaded);
        save(loaded, device.level);
        const CoinPlan saved = mergeCoinsOnSave(row, device.view(), {});
        device.take(saved);
        save(saved, device.level);
    }
};

// Coins spent on one device are spent on every device of the account, in whatever order the devices sync, also the
// one further on, whose balance the coin rule would have win; two devices that spent the same coins apart leave the
// ledger below none, which every balance shows as none until later coins have paid what it owes.
TEST(CoinLedger, CoinsSpentOnOneDeviceAreSpentOnEveryDeviceOnce) {
    for (const std::string_view order : {"ABAB", "BABA", "AABB", "BBAA"}) {
        SCOPED_TRACE(order);
        LedgerRow cloud;
        LedgerDevice a, b;
        // The order drawn, then each device once more after the other: every device has synced since the change.
        const auto syncs = [&](std::string_view drawn) {
            for (const char each : drawn) cloud.sync(each == 'A' ? a : b);
            for (LedgerDevice* device : {&a, &b, &a}) cloud.sync(*device);
        };
        a.give("A", 0, 30);
        cloud.sync(a);
        cloud.sync(b);
        ASSERT_EQ(b.shown(), 30);
        a.spend("A", 0, 10);
        b.level = 21;
        syncs(order);
        EXPECT_EQ(a.shown(), 20);
        EXPECT_EQ(b.shown(), 20);
        EXPECT_EQ(cloud.row.Gold, 20);
        EXPECT_EQ(counted(*cloud.row.credits, cloud.row.debits).spent, 10) << "the row counts what was spent";

        // Both spend the same 20 while apart: the ledger owes 20, and shows none everywhere.
        a.spend("A", 10, 20);
        b.spend("B", 0, 20);
        syncs(order);
        EXPECT_EQ(a.shown(), 0);
        EXPECT_EQ(b.shown(), 0);
        EXPECT_EQ(cloud.row.Gold, 0);
        EXPECT_EQ(a.view().debt, 20);
        // Coins given later pay the debt first.
        b.give("B", 0, 25);
        syncs(order);
        EXPECT_EQ(a.shown(), 5);
        EXPECT_EQ(b.shown(), 5);
        EXPECT_EQ(cloud.row.Gold, 5);
    }
}

// A guest that joined the account ahead of its row (the account's other device stands further on, offline) keeps its
// coins in the account when that device loads and saves its balance, which the coin rule would have win.
TEST(CoinLedger, AGuestsArrivalStaysWhenTheAccountsDeviceAheadSyncs) {
    LedgerRow cloud;
    cloud.row.LastUnlockedLevel = 10;
    LedgerDevice home;
    home.level = 30;
    home.give("H", 0, 315);
    cloud.sync(home);
    cloud.row.LastUnlockedLevel = 10;
    DeviceProfile guest{.Coins = 60,
                        .LastUnlockedLevel = 20,
                        .hasSavedItsRow = true,
                        .credits = CoinCredits{{givenCoinsCredit("G", 0, 20), 20}},
                        .Unique_Id = "guest-id"};
    guest.givenCoins = 20;
    const CoinPlan joined = mergeCoinsOnLoad(cloud.row, guest, {}, 4'335);
    ASSERT_EQ(joined.coins, 375);
    LedgerDevice guestDevice;
    guestDevice.take(joined);
    cloud.save(joined, 20);
    for (LedgerDevice* device : {&home, &guestDevice, &home, &guestDevice}) {
        cloud.sync(*device);
        EXPECT_EQ(device->shown(), 375);
        EXPECT_EQ(cloud.row.Gold, 375);
    }
    EXPECT_EQ(counted(*cloud.row.credits, cloud.row.debits).given, 335) << "the guest's 20 given count in the row";
}

// Two devices and a row from before the ledger, whose balances the winner-takes-all rule had left apart: each keeps its
// balance at its first merge, which makes it the base, and once each has synced again they hold the row's, one balance.
TEST(CoinLedger, BalancesFromBeforeTheLedgerComeToOneBalance) {
    LedgerRow cloud;
    cloud.row.Gold = 100;
    LedgerDevice a, b;
    a.balance = 100;
    b.balance = 130;
    a.ledgerOf = b.ledgerOf = "";
    cloud.sync(a);
    EXPECT_EQ(a.shown(), 100) << "its own balance";
    cloud.sync(b);
    EXPECT_EQ(b.shown(), 130) << "its own balance";
    a.give("A", 0, 5);
    for (LedgerDevice* device : {&a, &b, &a, &b}) cloud.sync(*device);
    EXPECT_EQ(a.shown(), 135);
    EXPECT_EQ(b.shown(), 135);
    EXPECT_EQ(cloud.row.Gold, 135);
}

// A merge counts apart what it brought of credits and of debits, so that the coins bought on another device count as
// bought however many were spent meanwhile.
TEST(CoinLedger, AMergeCountsTheCreditsAndDebitsThatItBringsApart) {
    const ProfileRow row{.Unique_Id = "row-id", .Gold = 100, .credits = CoinCredits{}};
    DeviceProfile device{.Coins = 130, .credits = CoinCredits{{"o1", 40}}, .Unique_Id = "row-id"};
    device.debits = {{seriesCredit(spentCoinsPrefix, "A", 0, 10), 10}};
    const CoinPlan plan = mergeCoins(row, device, {}, true);
    EXPECT_EQ(plan.coins, 130);
    EXPECT_EQ(plan.credited, 40);
    EXPECT_EQ(counted(plan.credits, plan.debits).spent, 10);
}

// A device that came over to the account by a switch spends coins before its merge, and the account's own device spends
// some too: the switch's merge takes the row's balance less what the device spent, and once its save has given the row
// its mark, both devices are in the row's ledger and come to one balance.
TEST(CoinLedger, CoinsSpentOnADeviceThatCameOverByASwitchAreSpentOnceOnEveryDevice) {
    LedgerRow cloud;
    cloud.row.Gold = 92;
    cloud.row.coinBase = 92;
    LedgerDevice home;
    home.balance = 92;
    home.spend("H", 0, 5);
    cloud.sync(home);
    ASSERT_EQ(cloud.row.Gold, 87);

    DeviceProfile arrived{.Coins = 82, .LastUnlockedLevel = 20, .hasSavedItsRow = true, .Unique_Id = "row-id"};
    arrived.debits = {{seriesCredit(spentCoinsPrefix, "D", 0, 10), 10}};
    arrived.arrival = "s";
    const CoinPlan merged = mergeCoinsOnLoad(cloud.row, arrived, {}, 4'335);
    EXPECT_EQ(merged.coins, 77);
    EXPECT_EQ(merged.arrivalMark, "s");
    EXPECT_TRUE(merged.ledgerOf.empty()) << "in the row's ledger once the row holds its balance";
    LedgerDevice switched;
    switched.take(merged);
    cloud.save(merged, 20);
    cloud.row.arrivalsTaken.insert("s");
    switched.ledgerOf = "row-id";
    for (LedgerDevice* device : {&home, &switched, &home}) {
        cloud.sync(*device);
        EXPECT_EQ(device->shown(), 77);
    }
    EXPECT_EQ(cloud.row.Gold, 77);
}

// A series that its copy closed folds into the row's base when no other launch went on with it, and an entry of a
// folded series that a device still holds counts no more, unless the device drew that series since a save of it last
// landed; the row names the last eight that it folded of each copy, and when those before them were drawn.
TEST(CoinLedger, AClosedSeriesFoldsIntoTheBaseAndCountsNoMoreWhereverItIsHeld) {
    const std::string series = drawnSeries("copy", 100, "a1");
    const CoinCredits spent{{seriesCredit(spentCoinsPrefix, series, 0, 10), 10}};
    struct Case {
        const char* name;
        std::function<void(ProfileRow&, DeviceProfile&)> shape;
        int coins, base;
        size_t folded;
        int spentFolded;
    };
    const auto foldedBefore = [&](ProfileRow& row, DeviceProfile& device) {
        row.debits.clear(), row.coinBase = 490, row.seriesClaims.clear(), device.closedSeries.clear();
    };
    const Case cases[] = {
        {"closed, and claimed last by this copy", [](ProfileRow&, DeviceProfile&) {}, 490, 490, 1, 10},
        {"another launch went on with it",
         [](ProfileRow& row, DeviceProfile&) { row.seriesClaims[row.seriesClaims.begin()->first] = "other"; }, 490, 500,
         0, 0},
        {"folded, and named among the last folded",
         [&](ProfileRow& row, DeviceProfile& device) { foldedBefore(row, device), row.foldedBelow[series] = 100; }, 490,
         490, 0, 0},
        {"folded and named, though drawn here since the last save landed",
         [&](ProfileRow& row, DeviceProfile& device) {
             foldedBefore(row, device), row.foldedBelow[series] = 100, device.drawnWhenSaved = 99;
         },
         490, 490, 0, 0},
        {"folded before those named",
         [&](ProfileRow& row, DeviceProfile& device) { foldedBefore(row, device), row.foldedBelow["copy"] = 101; }, 490,
         490, 0, 0},
        {"folded before those named, but drawn here since the last save landed",
         [&](ProfileRow& row, DeviceProfile& device) {
             foldedBefore(row, device), row.foldedBelow["copy"] = 101, device.drawnWhenSaved = 99;
         },
         480, 490, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ProfileRow row{.Unique_Id = "row-id", .Gold = 490, .credits = CoinCredits{}, .debits = spent, .coinBase = 500};
        row.seriesClaims = {{series, "mine"}};
        DeviceProfile device{.Coins = 490, .credits = CoinCredits{}, .Unique_Id = "row-id", .debits = spent};
        device.ledgerOf = "row-id", device.closedSeries = {{series, "mine"}}, device.seriesCopy = "copy";
        device.drawnWhenSaved = 100;
        test.shape(row, device);
        const CoinPlan plan = mergeCoinsOnSave(row, device, {});
        const CoinLedger saved = savedLedger(plan);
        EXPECT_EQ(plan.coins, test.coins);
        EXPECT_EQ(saved.base(), test.base) << "the row's base";
        EXPECT_EQ(plan.folded.size(), test.folded);
        EXPECT_EQ(saved.debits.contains(spent.begin()->first), test.base == 500 || test.coins == 480);
        EXPECT_EQ(plan.debits.contains(spent.begin()->first), test.folded > 0 || test.base == 500 || test.coins == 480)
            << "the device keeps what the save folds until a merge finds it folded";
        const auto spentFolded = plan.foldedBelow.find(foldedSpent);
        EXPECT_EQ(spentFolded == plan.foldedBelow.end() ? 0 : spentFolded->second, test.spentFolded)
            << "the row counts what its folded series spent";
    }

    // The save that folds is refused (another device saved first): the device keeps what it took, and the next merge
    // still counts the places of the folded series that the row lacks.
    {
        ProfileRow row{.Unique_Id = "row-id", .Gold = 490, .credits = CoinCredits{}, .debits = spent, .coinBase = 500};
        row.seriesClaims = {{series, "mine"}};
        DeviceProfile device{.Coins = 480, .credits = CoinCredits{}, .Unique_Id = "row-id"};
        device.debits = {{seriesCredit(spentCoinsPrefix, series, 0, 20), 20}};
        device.ledgerOf = "row-id", device.closedSeries = {{series, "mine"}}, device.seriesCopy = "copy";
        const CoinPlan first = mergeCoinsOnSave(row, device, {});
        device.Coins = first.coins, device.credits = first.credits, device.debits = first.debits;
        const CoinPlan again = mergeCoinsOnSave(row, device, {});
        EXPECT_EQ(again.coins, 480);
        EXPECT_EQ(savedLedger(again).base(), 480);
    }

    // Eight named already: the oldest goes, and the series drawn before the next one named count as folded.
    ProfileRow row{.Unique_Id = "row-id", .Gold = 490, .credits = CoinCredits{}, .debits = spent, .coinBase = 500};
    row.seriesClaims = {{series, "mine"}};
    for (int drawn = 1; drawn <= 8; ++drawn) row.foldedBelow[drawnSeries("copy", drawn, "b")] = drawn;
    row.foldedBelow[drawnSeries("other", 3, "c")] = 3;
    DeviceProfile device{.Coins = 490, .credits = CoinCredits{}, .Unique_Id = "row-id", .debits = spent};
    device.ledgerOf = "row-id", device.closedSeries = {{series, "mine"}}, device.seriesCopy = "copy";
    const FoldedBelow folded = mergeCoinsOnSave(row, device, {}).foldedBelow;
    EXPECT_EQ(folded.size(), 12u)
        << "eight of the copy, one of the other, when the copy's folded were drawn, and what they gave and spent";
    EXPECT_EQ(folded.at(std::string(foldedSpent)), 10);
    EXPECT_FALSE(folded.contains(drawnSeries("copy", 1, "b")));
    EXPECT_EQ(folded.at("copy"), 2);
    EXPECT_TRUE(foldedAway(drawnSeries("copy", 1, "z"), folded));
    EXPECT_FALSE(foldedAway(drawnSeries("copy", 2, "z"), folded));
    EXPECT_FALSE(foldedAway(drawnSeries("other", 1, "z"), folded));
    EXPECT_FALSE(foldedAway("a1b2c3d4e5f60718", folded)) << "a series of the form from before is never folded";
}

}  // namespace
}  // namespace puffmere
