/*
 * Checks how lost lives come back with time, first on the calculation and its stored stamp, then
 * in a running game. The calculation takes a life count with a time stamp and the present time,
 * and gives back both caught up. The later tests move the game's clock, restart the program over
 * one data folder, and pause it to read the scheduled reminders.
 */
#include "shop/lives/refill.h"

#include "core/lives.h"
#include "engine/core/paths.h"
#include "platform/local_notifier.h"
#include "shop/lives/energy.h"
#include "support/game.h"

namespace puffmere {
namespace {

using namespace std::chrono_literals;

TEST(Refill, CreditsWholePeriodsAndCarriesTheRest) {
    // A life falls due only after more than 30 minutes, so exactly 30 leaves 2. At 65 minutes two
    // periods count and the stamp moves to 60, keeping 5 minutes towards the next life. At the cap
    // of 5, or when the clock has gone back, the stamp becomes the present time.
    const struct {
        Ticks now;
        Refill expected;
    } cases[] = {
        {25min, {2, 0min}},
        {30min, {2, 0min}},
        {30min + 1s, {3, 30min}},
        {65min, {4, 60min}},
        {140min, {5, 140min}},
        {-10min, {2, -10min}},
        {24h * 365 * 5000, {5, 24h * 365 * 5000}},
    };
    for (const auto& [now, expected] : cases) {
        EXPECT_EQ(caughtUp({2, 0min}, now), expected) << now.count();
        EXPECT_EQ(caughtUp(expected, now), expected) << "a second look changes nothing";
    }
}

TEST(Refill, TheStampKeepsItsStoredForm) {
    EXPECT_EQ(stampText(0s), "-8602016068854775808");
    // One second is ten million units of the stored number.
    EXPECT_EQ(parseStamp("-8602016068844775808"), 1s);
    for (const char* none : {"", "0", "yesterday"}) EXPECT_FALSE(parseStamp(none));
}

TEST(Refill, TheCountdownStartsWithTheFirstLifeAndSurvivesTheClock) {
    bootGame();
    const auto shown = [] { return s_Energy::Instance().txtDisplayTime(); };
    lives().DeductEnergy();
    runFor(1);
    lives().DeductEnergy();
    EXPECT_EQ(shown(), "29:59");

    // 1 + 1790 + 10.5 seconds pass the 1800 mark by 1.5, so the next countdown has only just
    // begun.
    drive("clock 1790\nwait 10.5");
    EXPECT_EQ(lives().Energy(), 4);
    EXPECT_THAT(shown(), testing::StartsWith("29:5"));

    drive("clock -5000\nwait 1.1");
    EXPECT_EQ(lives().Energy(), 4);
    EXPECT_THAT(shown(), testing::AnyOf("30:00", "29:59"));

    lives().EnergyPlus(1);
    runFor(1.1f);
    EXPECT_EQ(shown(), "");
}

TEST(Refill, GoesOnAcrossRestartsWithoutLosingAMinute) {
    const TemporaryFolder data;
    const auto livesAfter = [&](int minutes, std::string script = "") {
        const auto options = fmt::format("--now {}", testEpoch + minutes * 60);
        return driveProgram(data.path(), script + "wait 1\npause\nresume\nwait 1\nstate", options).back()["lives"];
    };
    EXPECT_EQ(livesAfter(0, "pref Energy int 1\n"), 1);
    EXPECT_EQ(livesAfter(55), 2);
    // The start at 55 left the stamp at 30, so 61 is past the next period.
    EXPECT_EQ(livesAfter(61), 3);
    EXPECT_EQ(livesAfter(600), 5);
}

TEST(Refill, RemindersExistOnlyWhileThePlayerIsAway) {
    bootGame();
    // Leaving in the very first second, while the start settles, is not heard.
    drive("wait 1");
    const auto& scheduled = NotifierPort::local().scheduled;
    lives().DeductEnergy();
    lives().DeductEnergy();
    drive("clock 1200\npause");
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_THAT(scheduled[0].callbackData, testing::StartsWith("ENERGY"));
    // Two missing lives take 60 minutes, of which 20 have gone.
    EXPECT_NEAR(scheduled[0].delaySeconds, 40 * 60, 1);
    EXPECT_THAT(scheduled[1].callbackData, testing::StartsWith("DAY3"));
    drive("resume\nwait 0.3");
    EXPECT_TRUE(scheduled.empty());
}

}  // namespace
}  // namespace puffmere
