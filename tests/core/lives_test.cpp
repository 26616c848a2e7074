/*
 * Checks the count of lives, the time of infinite lives and the timer of the theme sale. The timed
 * tests set the wall clock by hand with passWall and then ask again, so each expected value
 * follows from the seconds passed so far.
 */
#include "core/lives.h"

#include "core/constants.h"
#include "core/game_controller.h"
#include "events/theme_sale.h"

#include "core/level_track.h"
#include "engine/core/paths.h"
#include "engine/storage/preferences.h"
#include "support/test.h"

namespace puffmere {
namespace {

// Moves the wall clock without running a frame. Negative seconds set it back.
void passWall(double seconds) { Time::setWall(Time::wall() + seconds); }

TEST(Lives, TheRefillStartsWithTheFirstLifeAndTheCountStaysInRange) {
    int refills = 0;
    lives().OnRefillDue.subscribe(forever(), [&] { ++refills; });
    // Seven plays on five lives stop at 0, and only the first of them reports that a refill is
    // due. Likewise 4 + 3 lives given back stop at 5.
    for (int play = 0; play < 7; ++play) lives().DeductEnergy();
    EXPECT_EQ(lives().Energy(), 0);
    EXPECT_EQ(refills, 1);

    lives().EnergyPlus(4);
    lives().EnergyPlus(3);
    EXPECT_EQ(lives().Energy(), 5);
}

TEST(Lives, InfiniteLivesAddUpAndEndAtTheirLastSecond) {
    lives().SetInfiteLife(3600.9f);
    passWall(1800);
    lives().SetInfiteLife(3600);
    // Despite its name this gives the seconds left: 3600 - 1800 + 3600 = 5400, with the fraction
    // dropped.
    EXPECT_EQ(lives().GetInfinteEnergyEndTime(), 5400);
    lives().DeductEnergy();
    EXPECT_EQ(lives().Energy(), 5);

    passWall(5399);
    EXPECT_TRUE(lives().CheckForInfiniteEnergy());
    passWall(1);
    EXPECT_FALSE(lives().CheckForInfiniteEnergy());
    passWall(1);
    lives().DeductEnergy();
    EXPECT_EQ(lives().Energy(), 4);
    EXPECT_EQ(StringPref("InfiniteEnergyStarted").get(), "ended");
}

TEST(Lives, InfiniteLivesOutlast2038ButNotAClockSetBack) {
    // Ten seconds before the largest signed 32-bit time, so the end of the hour lies beyond it.
    Time::setWall(2147483647.0 - 10);
    lives().SetInfiteLife(3600);
    passWall(100);
    EXPECT_TRUE(lives().CheckForInfiniteEnergy());
    EXPECT_EQ(lives().GetInfinteEnergyEndTime(), 3500);

    // The clock now stands 100 seconds before the start. The check that sees this ends the
    // infinite lives, and putting the clock right does not bring them back.
    passWall(-200);
    EXPECT_FALSE(lives().CheckForInfiniteEnergy());
    passWall(200);
    EXPECT_FALSE(lives().CheckForInfiniteEnergy());
}

TEST(Lives, AChangeIsOnDiskBeforeAnotherFrameRuns) {
    lives().DeductEnergy();
    // A second store on the same file stands for the next run of the game, and no frame has run
    // since the change.
    PreferenceStore afterAKill(dataFolder() / "preferences.xml");
    ASSERT_TRUE(afterAKill.find("Energy"));
    EXPECT_EQ(std::get<int>(*afterAKill.find("Energy")), 4);
}

TEST(ThemeSale, RunsThreeDaysInSpecialModeAndEndsForGood) {
    levelWorld().IsSpecialModeEnabled = true;
    startThemeSaleTimer();
    EXPECT_EQ(CheckForThemeSaleTimer(), 259200);
    passWall(259200);
    // Three days are 259200 seconds. Zero is still an answer of the running timer, and -1 comes a
    // second later.
    EXPECT_EQ(CheckForThemeSaleTimer(), 0);
    passWall(1);
    EXPECT_EQ(CheckForThemeSaleTimer(), -1);
    startThemeSaleTimer();
    EXPECT_EQ(CheckForThemeSaleTimer(), -1);
}

TEST(ThemeSale, NeverRunsOutsideSpecialMode) {
    // A start outside special mode uses the sale up, so switching the mode on and starting again
    // still gives -1.
    startThemeSaleTimer();
    EXPECT_EQ(CheckForThemeSaleTimer(), -1);
    levelWorld().IsSpecialModeEnabled = true;
    startThemeSaleTimer();
    EXPECT_EQ(CheckForThemeSaleTimer(), -1);
}

}  // namespace
}  // namespace puffmere
