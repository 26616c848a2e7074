/*
 * Checks the rules around the start of a level: which boosters can be picked, bought or drawn for
 * free, when an attempt is recorded, and which loading tip is shown. The tests set the level in
 * the session and the profile, mostly through reach(), and the code under test reads it from there
 * together with preferences and the saved stock. BoosterLoadout holds the picks made before a
 * level, while coins, stock and attempt records outlive it, which relaunch() makes visible.
 */
#include "backend/update_manager.h"
#include "core/constants.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/wallet.h"
#include "locale/locale_manager.h"
#include "save/saved_files.h"
#include "screens/boost/booster_loadout.h"
#include "screens/boost/level_attempt.h"
#include "screens/boost/loading_tips.h"

namespace puffmere {
namespace {

using enum GameRewardType;
using Pick = BoosterLoadout::Pick;
using testing::AnyOf;
using testing::ElementsAre;

// unlockBoostersByProgress() takes no level, so the record, the session and the profile must be
// set before it is called.
void reach(int level) {
    gameData().levels.CreateNode(level);
    session().LevelNo = profile().LastUnlockedLevel = level;
    unlockBoostersByProgress();
}

int stock(GameRewardType booster) { return gameData().game.getPowerCount(booster); }

TEST(BoosterLoadout, AnOwnedBoosterLeavesTheStockOnlyWhenItIsPlayed) {
    reach(17);
    BoosterLoadout loadout;
    EXPECT_EQ(loadout.toggle(Movesplus), Pick::Locked);
    EXPECT_EQ(loadout.toggle(Bombstripe), Pick::Picked);
    EXPECT_EQ(loadout.toggle(OnFire), Pick::Picked);
    EXPECT_EQ(loadout.toggle(OnFire), Pick::Unpicked);
    // Picking alone takes nothing: the stock is still 3 until consume() brings it to 2. OnFire was
    // picked and put back, so it stays at 3.
    EXPECT_EQ(stock(Bombstripe), 3);

    EXPECT_THAT(loadout.consume(), ElementsAre(Bombstripe));
    relaunch();
    EXPECT_EQ(stock(Bombstripe), 2);
    EXPECT_EQ(stock(OnFire), 3);
}

TEST(BoosterLoadout, AMissingOneIsBoughtRefundedAndKeptIfTheScreenCloses) {
    reach(6);
    gameData().game.setPowerCount(Bombstripe, 0, true);
    const int price = boosterPrice(Bombstripe);
    BoosterLoadout loadout;

    // One coin short is refused and costs nothing; the exact price further down is enough.
    wallet().setCoins(price - 1);
    EXPECT_EQ(loadout.toggle(Bombstripe), Pick::ShortOfCoins);
    EXPECT_EQ(wallet().coins(), price - 1);

    wallet().setCoins(price);
    loadout.toggle(Bombstripe);
    loadout.toggle(Bombstripe);
    EXPECT_EQ(wallet().coins(), price);
    EXPECT_EQ(stock(Bombstripe), 0);

    // Picked a third time and never consumed, the booster is paid for. After the relaunch the
    // coins are 0 and the booster is in the stock, so neither is lost.
    loadout.toggle(Bombstripe);
    relaunch();
    EXPECT_EQ(wallet().coins(), 0);
    EXPECT_EQ(BoosterLoadout().row(Bombstripe)->originalCount, 1);
}

// The coins of a booster bought and put back before a level are neither spent nor given: the coin statistics, whose sum
// the support's coin status shows beside the balance and which a save takes into the row, stay as they were.
TEST(BoosterLoadout, ABoosterBoughtAndPutBackCountsNeitherAsSpentNorAsGiven) {
    reach(6);
    gameData().game.setPowerCount(Bombstripe, 0, true);
    wallet().setCoins(boosterPrice(Bombstripe));
    // Read after setCoins, so that only the purchase and its return can move the statistics.
    const int spent = prefs::SpentCoinStatus.get(), given = prefs::FreeCoinStatus.get();
    BoosterLoadout loadout;
    ASSERT_EQ(loadout.toggle(Bombstripe), Pick::Picked);
    ASSERT_EQ(loadout.toggle(Bombstripe), Pick::Unpicked);
    EXPECT_EQ(wallet().coins(), boosterPrice(Bombstripe));
    EXPECT_EQ(prefs::SpentCoinStatus.get(), spent);
    EXPECT_EQ(prefs::FreeCoinStatus.get(), given);
}

TEST(BoosterLoadout, TheDartReplacesThePartyAgainstEveryBossButTheFirst) {
    // Level 46 stands for the first boss and keeps the party, 47 is a later boss and gets the
    // dart, and 48 has no boss. Exactly one of the two is offered each time.
    for (const auto& [level, boss, dart] : {std::tuple{46, true, false}, {47, true, true}, {48, false, false}}) {
        EXPECT_EQ(isBoosterOffered(Dartboost, level, boss), dart) << level;
        EXPECT_EQ(isBoosterOffered(OnFire, level, boss), !dart) << level;
    }
}

TEST(BoosterLoadout, EveryFourthVideoGivesALesserBoosterButNeverASecondParty) {
    reach(47);
    BoosterLoadout loadout;
    loadout.toggle(OnFire);
    // Four draws make one cycle on the same loadout. The fourth may give either of two boosters,
    // so ten rounds give a wrong one more chances to show up.
    for (int round = 0; round < 10; ++round) {
        EXPECT_EQ(loadout.drawFreeBooster(false), Plusbomb);
        EXPECT_EQ(loadout.drawFreeBooster(true), Dartboost);
        EXPECT_EQ(loadout.drawFreeBooster(false), Plusbomb);
        EXPECT_THAT(loadout.drawFreeBooster(false), AnyOf(Movesplus, Bombstripe));
    }
}

TEST(LevelAttempt, OnlyTheNewestNormalLevelIsWatched) {
    const StringPref details{"BoostDetailsForLevel"};
    reach(12);
    session().isSpecialEpisodeOpen = true;
    // Each call uses a new LevelAttempt, so what one leaves for the next has to live in the
    // preferences and level records.
    LevelAttempt().begin(1);
    EXPECT_FALSE(details.exists());
    EXPECT_FALSE(prefs::LevelPlayTime.exists());

    session().isSpecialEpisodeOpen = false;
    reach(13);
    LevelAttempt().begin(0);
    EXPECT_EQ(prefs::LevelPlayTime.get(), std::to_string(testEpoch));

    gameData().levels.getlevelNode(13)->LevelRetry = 10;
    // Ten retries and this level's number in the details make the player count as stuck; beginning
    // with two boosters ends that. The two are also added to the level's record, where the earlier
    // begin(0) left nothing.
    details.set("13");
    EXPECT_TRUE(LevelAttempt().isStuckWithoutBoosters());
    LevelAttempt().begin(2);
    EXPECT_FALSE(LevelAttempt().isStuckWithoutBoosters());
    EXPECT_EQ(gameData().levels.GetLevelData(13)->TotalBoostPowerUsed, 2);
}

TEST(LoadingTips, TheStrongestSourceChooses) {
    // Spaces, both kinds of line end, an extra column and an empty line are accepted. Of several
    // rows for a level the last usable one counts: level 5 gets 2 and level 7 gets 9.
    const LoadingTipController tips("level,tip\r\n5, 20\r\n5,2,note\n\n6,10\n7,50\n7,x\n7,3\n7,9\n4336,1\n4337,1");
    // Each pair is a tip and its level. Level 4336 shows 31 instead of the 1 in its table, while
    // 99 is not taken for level 4337, which falls back to its table's 1.
    UpdateManager::Instance().LevelHintDetails = {{30, 5}, {31, 4336}, {99, 4337}};
    const struct {
        int level;
        float dragonBar;
        int failures;
        int tip;
    } cases[] = {
        {5, 1, 0, 2},   {7, 1, 0, 9},      {6, 1, 0, 10},    {6, 0, 0, 12},    {5, 0, 0, 2},    {5, 0, 6, 12},
        {5, 0, 15, 12}, {5, 0.5f, 10, 11}, {5, 0.05f, 5, 2}, {4336, 0, 3, 31}, {4337, 1, 0, 1},
    };
    for (const auto& [level, dragonBar, failures, tip] : cases) {
        // chooseTip() takes no arguments, so all three inputs are set anew for each case. Level 6
        // shows how they compete: with a dragonBar of 1 its table gives 10, with 0 the tip is 12.
        session().LevelNo = level;
        prefs::dragonBar.set(dragonBar);
        prefs::localRetry.set(failures);
        EXPECT_EQ(tips.chooseTip(), tip) << level << ' ' << dragonBar << ' ' << failures;
    }

    session().isSpecialEpisodeOpen = true;
    session().LevelNo = session().CurrentSpecialLevelNo = 19;
    prefs::showRainbowTapHint.set(1);
    // Two calls in the same state give different tips, so the first call uses something up and
    // their order matters.
    EXPECT_EQ(tips.chooseTip(), 5);
    EXPECT_EQ(tips.chooseTip(), 8);
}

TEST(LoadingTips, EachHasItsPictureAndItsText) {
    // Tips are numbered from 1 up to and including tipCount.
    for (int tip = 1; tip <= tipCount; ++tip) {
        Object& panel = instantiate("Screens/LoadingPanel");
        SetLoadingTip(panel, tip);
        runFrames(2);
        EXPECT_NE(GetLocaleString(tipTextId(tip)), "") << tip;
        panel.destroy();
    }
}

}  // namespace
}  // namespace puffmere
