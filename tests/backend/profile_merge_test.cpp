/*
 * Checks the rules that reconcile a player's cloud row with the device, as plain calls with values
 * in and a plan out, without booting a game or asking a cloud. The load tests start from one
 * common input, change the fact under test and read the plan that the merge returns. The save
 * tests give the device's side more weight, and the account tests choose which stored profile a
 * login belongs to. The tests share no state.
 */
#include "backend/profile_merge.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Describes a device that has saved its row before and has not changed account; a test sets those
// flags itself to leave that case. The short id PF1234 matters to the names: a row that carries it
// as its name has no chosen one.
ProfileLoadInput loadInput(int rowLevel, int rowGold, int deviceLevel, int deviceCoins) {
    ProfileLoadInput input;
    input.row = {
        .Unique_Id = "row-id", .LastUnlockedLevel = rowLevel, .Gold = rowGold, .FirstPlayingDay = "2026-01-02"};
    input.device = {
        .Coins = deviceCoins, .LastUnlockedLevel = deviceLevel, .shortId = "PF1234", .hasSavedItsRow = true};
    input.totalLevels = 4335;
    return input;
}

// The row's coins win when its level is strictly higher and this device has saved before, or when
// the account has changed; its progress is taken from an equal level upwards. At 40 against 40 the
// device keeps its 200 coins and still takes the row's id and first day.
TEST(ProfileLoad, TheSideThatIsAheadKeepsItsCoinsAndTheRowLevelOrAheadBringsItsProgress) {
    struct Case {
        const char* name;
        int rowLevel, rowGold, deviceLevel, deviceCoins;
        bool savedBefore, changedAccount;
        int coins;
        bool statistics, progress;
        int level;
    } cases[] = {
        {"cloud ahead", 40, 900, 30, 200, true, false, 900, true, true, 40},
        {"level with the device", 40, 900, 40, 200, true, false, 200, false, true, 40},
        {"device ahead", 40, 900, 41, 200, true, false, 200, false, false, 41},
        {"never saved here", 40, 900, 30, 200, false, false, 200, false, true, 40},
        {"another account", 10, 900, 30, 200, true, true, 900, true, false, 30},
        {"a garbled level", 1'000'000'000, 900, 30, 200, true, false, 900, true, true, 4335},
        {"a negative balance", 40, -50, 30, 200, true, false, 0, true, true, 40},
    };
    for (const Case& c : cases) {
        ProfileLoadInput input = loadInput(c.rowLevel, c.rowGold, c.deviceLevel, c.deviceCoins);
        input.device.hasSavedItsRow = c.savedBefore;
        input.device.isUserChanged = c.changedAccount;
        const ProfileLoadPlan plan = mergeProfileOnLoad(input);
        EXPECT_EQ(plan.coins.coins, c.coins) << c.name;
        EXPECT_EQ(plan.coins.adoptCoinStatistics, c.statistics) << c.name;
        EXPECT_EQ(plan.adoptProgress, c.progress) << c.name;
        EXPECT_EQ(plan.lastUnlockedLevel, c.level) << c.name;
        EXPECT_EQ(plan.uniqueId, c.progress ? "row-id" : "") << c.name;
        EXPECT_EQ(plan.firstPlayingDay, c.progress ? "2026-01-02" : "") << c.name;
    }
}

// A guest's first login to a known account: the device continues on the account's row whichever is further on, with
// the further progress of the two and both balances.
TEST(ProfileLoad, AGuestJoinsTheAccountsRowWhicheverIsFurtherOn) {
    for (const int guestLevel : {30, 41}) {
        ProfileLoadInput input = loadInput(40, 900, guestLevel, 200);
        input.device.Unique_Id = "guest-id";
        input.device.credits = CoinCredits{};
        input.row.CoinsToAdd = 50;
        const ProfileLoadPlan plan = mergeProfileOnLoad(input);
        EXPECT_EQ(plan.uniqueId, "row-id") << guestLevel;
        EXPECT_EQ(plan.lastUnlockedLevel, std::max(guestLevel, 40)) << guestLevel;
        EXPECT_EQ(plan.adoptProgress, guestLevel <= 40) << guestLevel;
        // At 41 the guest is ahead and the balances add up, 200 + 900 = 1100; at 30 the row is
        // ahead and its 900 stands alone. The grant of 50 stays out of both sums.
        EXPECT_EQ(plan.coins.coins, guestLevel > 40 ? 1100 : 900) << "behind the row, its balance wins: " << guestLevel;
        EXPECT_EQ(plan.coins.grant, 50) << "the row's grant, paid once its save lands: " << guestLevel;
    }
}

TEST(ProfileLoad, AGrantComesOnTopOfTheCoinsThatWon) {
    ProfileLoadInput input = loadInput(40, 900, 30, 200);
    input.row.CoinsToAdd = 50;
    CoinPlan plan = mergeProfileOnLoad(input).coins;
    EXPECT_EQ(plan.coins + plan.grant, 950);
    EXPECT_TRUE(plan.clearsGrant());

    // Without an earlier save the device's coins win although the row is ahead, so the grant comes
    // on top of 100, not 900: 100 + 50 = 150.
    input.device.hasSavedItsRow = false;
    input.device.Coins = 100;
    plan = mergeProfileOnLoad(input).coins;
    EXPECT_EQ(plan.coins + plan.grant, 150);

    // A negative grant takes no coins away: it counts as 0, and the plan does not ask for the
    // row's grant to be cleared.
    input.row.CoinsToAdd = -20;
    plan = mergeProfileOnLoad(input).coins;
    EXPECT_EQ(plan.grant, 0);
    EXPECT_FALSE(plan.clearsGrant());
}

// What a restore, an unreadable row or another device leaves of the coin rule.
TEST(ProfileLoad, LostCoinsTakeTheCloudsAndAnUnreadableBalanceNeverWins) {
    // At equal levels the device's 15 would stand; the lost mark turns the choice to the row's 30,
    // and does so even for a device that has never saved.
    ProfileLoadInput input = loadInput(40, 30, 40, 15);
    input.device.coinsLost = true;
    EXPECT_EQ(mergeProfileOnLoad(input).coins.coins, 30) << "the seed's coins after a failed restore";
    input.device.hasSavedItsRow = false;
    EXPECT_EQ(mergeProfileOnLoad(input).coins.coins, 30);

    input = loadInput(40, 0, 30, 100);
    input.row.Gold.reset();
    const CoinPlan plan = mergeProfileOnLoad(input).coins;
    EXPECT_EQ(plan.coins, 100) << "a text, a fraction or a null in the row";
    EXPECT_FALSE(plan.adoptCoinStatistics);
    EXPECT_TRUE(mergeProfileOnLoad(input).adoptProgress) << "the rest of the row still counts";
}

TEST(ProfileLoad, AStandInNameNeverReplacesAChosenOne) {
    struct Case {
        const char* row;
        const char* device;
        const char* shown;
    } cases[] = {
        {"Ann", "Mia", "Ann"},        {"PF1234", "Mia", "Mia"},           {"", "Mia", "Mia"},
        {"Guest User", "Mia", "Mia"}, {"PF1234", "Guest User", "PF1234"},
    };
    for (const Case& c : cases) {
        ProfileLoadInput input = loadInput(40, 900, 30, 200);
        input.row.UserName = c.row;
        input.device.UserName = c.device;
        EXPECT_EQ(mergeProfileOnLoad(input).userName, c.shown) << c.row << " over " << c.device;
    }
}

TEST(ProfileLoad, TheOfferRunsOnOrRestsForItsDays) {
    struct Case {
        int offer;
        const char* start;
        std::optional<double> days;
        bool specialMode;
        OfferCourse course;
    } cases[] = {
        {7, "2026-12-01", 3.0, false, OfferCourse::Resume},
        {105, "2026-12-01", 20.0, false, OfferCourse::CheckForNew},
        {105, "2026-12-01", 10.0, false, OfferCourse::NoCheck},
        {105, "2026-12-01", 14.0, false, OfferCourse::NoCheck},
        {105, "NA", {}, false, OfferCourse::CheckForNew},
        {0, "", {}, false, OfferCourse::CheckForNew},
        {105, "not a date", {}, false, OfferCourse::CheckForNew},
        {105, "NA", {}, true, OfferCourse::AsItWas},
        {105, "2026-12-01", 10.0, true, OfferCourse::NoCheck},
    };
    // Offer 105 is an ended one, which rests for 14 days: at 10 and 14 days nothing is checked, at
    // 20 a new one may be chosen. A start that cannot be read counts as no rest, and special mode
    // then leaves the offer as it was.
    for (const Case& c : cases) {
        ProfileLoadInput input = loadInput(40, 900, 30, 200);
        input.row.UserOfferId = c.offer;
        input.row.UserOfferStartDate = c.start;
        input.daysSinceOfferStart = c.days;
        input.specialMode = c.specialMode;
        EXPECT_EQ(mergeProfileOnLoad(input).offer, c.course) << c.offer << " " << c.start;
    }
}

TEST(ProfileLoad, LevelFileNamesAreTrimmedAndEmptyPartsSkipped) {
    EXPECT_THAT(levelFileNames("Level-95.xml, Level-96.xml,, "), ElementsAre("Level-95.xml", "Level-96.xml"));
    EXPECT_THAT(levelFileNames(" Level-7.xml "), ElementsAre("Level-7.xml"));
    EXPECT_THAT(levelFileNames("NA"), IsEmpty());
    EXPECT_THAT(levelFileNames(""), IsEmpty());
}

TEST(ProfileSave, TheDeviceIsRightButNeverLowersTheLevelOrForgetsAChosenName) {
    ProfileRow row{.LastUnlockedLevel = 50, .Gold = 900, .UserName = "PF1234"};
    DeviceProfile device{.Coins = 200, .LastUnlockedLevel = 30, .UserName = "Mia", .shortId = "PF1234"};
    // The device's 200 coins replace the row's 900, but the level is the higher of 50 and 30, and
    // Mia replaces a name that is only the short id.
    ProfileSavePlan plan = refreshProfileOnSave(row, device, "Mia Social");
    EXPECT_EQ(plan.coins.coins, 200);
    EXPECT_EQ(plan.LastUnlockedLevel, 50);
    EXPECT_EQ(plan.UserName, "Mia");

    device.LastUnlockedLevel = 60;
    device.UserName = "Guest User";
    plan = refreshProfileOnSave(row, device, "Mia Social");
    EXPECT_EQ(plan.LastUnlockedLevel, 60);
    EXPECT_EQ(plan.UserName, "PF1234");

    row.UserName.clear();
    EXPECT_EQ(refreshProfileOnSave(row, device, "Mia Social").UserName, "Mia Social");

    device.coinsLost = true;
    EXPECT_EQ(refreshProfileOnSave(row, device, "Mia Social").coins.coins, 900) << "a restore that lost the coins";
}

TEST(AccountCheck, TheMostAdvancedProfileThenTheRichestIsTheAccounts) {
    const std::vector<ProfileRow> found{
        {.Unique_Id = "a", .LastUnlockedLevel = 120, .Gold = 5000},
        {.Unique_Id = "b", .LastUnlockedLevel = 300, .Gold = 10},
        {.Unique_Id = "c", .LastUnlockedLevel = 300, .Gold = 20},
        {.Unique_Id = "", .LastUnlockedLevel = 900, .Gold = 20},
    };
    // Level decides before coins, so the first row with its 5000 coins loses at 120 to the two at
    // 300, of which the one with 20 coins beats the one with 10. The row at level 900 has no id
    // and is passed over.
    EXPECT_EQ(decideAccount(found, "fb-1", GuestFacebookId, "mine").profileId, "c");
}

TEST(AccountCheck, EachLoginTakesItsCase) {
    const std::vector<ProfileRow> known{{.Unique_Id = "theirs", .LastUnlockedLevel = 40}};
    const std::vector<ProfileRow> none;
    struct Case {
        const char* name;
        const std::vector<ProfileRow>& found;
        const char* previous;
        const char* current;
        AccountCase course;
        const char* profile;
        bool reset;
    } cases[] = {
        {"guest to a known account", known, "1111111", "mine", AccountCase::FirstLoginKnownAccount, "theirs", true},
        {"guest to its own profile", known, "1111111", "theirs", AccountCase::FirstLoginKnownAccount, "theirs", false},
        {"another known account", known, "fb-2", "mine", AccountCase::ChangedAccountKnown, "theirs", true},
        {"the same account", known, "fb-1", "mine", AccountCase::SameAccountAgain, "mine", false},
        {"guest to a new account", none, "1111111", "mine", AccountCase::FirstLoginNewAccount, "", false},
        {"the same account, no profile", none, "fb-1", "mine", AccountCase::Nothing, "", false},
        {"another new account", none, "fb-2", "mine", AccountCase::ChangedAccountNew, "", true},
    };
    for (const Case& c : cases) {
        // The account logging in is fb-1 throughout. Tournaments are reset when the login leads to
        // a profile other than the current one, or from one account to another that has none; a
        // guest who finds its own profile keeps them.
        const AccountDecision decision = decideAccount(c.found, "fb-1", c.previous, c.current);
        EXPECT_EQ(decision.course, c.course) << c.name;
        EXPECT_EQ(decision.profileId, c.profile) << c.name;
        EXPECT_EQ(decision.resetTournaments, c.reset) << c.name;
    }
}

}  // namespace
}  // namespace puffmere
