/*
 * Plays the daily balloon prize and the login calendar through the game's own screens, moving the
 * clock by whole days while the game is paused. Claims, the recorded day and the coin and life
 * counts carry over from one step of a test to the next, so the order of the day shifts matters.
 * Expected days are sums of the shifts made so far.
 */
#include "core/lives.h"
#include "core/profile.h"
#include "core/window_stack.h"
#include "engine/storage/preferences.h"
#include "events/daily/daily_prizes.h"
#include "events/daily/daily_reward_manager.h"
#include "locale/locale_manager.h"
#include "online_screens/events/daily/login_calendar.h"
#include "save/game_data_manager.h"
#include "services/services_fixture.h"

namespace puffmere {
namespace {

using enum GameRewardType;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// The clock moves between pause and resume, so the game meets the new day as it would on coming
// back from the background. Negative days set the clock back, and 0 is a plain return on the same
// day.
void returnAfterDays(int days) { drive(fmt::format("pause\nclock {}\nresume\nwait 1", days * secondsPerDay)); }

// The second box is tapped after the first has been chosen, and must not pay as well.
void popABalloon() {
    windows().open(DailyRewardManager::screenTemplate);
    drive("wait 2\ntap Box-4\ntap Box-7\nback\nwait 4");
}

TEST(DailyReward, IsDueOncePerCalendarDay) {
    bootGame();
    // Sets the wall clock to noon local time by taking off the zone's offset, toLocal(now) - now.
    // In a zone one hour ahead of UTC this gives 11:00 UTC. Noon keeps shifts of whole days away
    // from midnight.
    Time::setWall(*parseDateTime("2026-12-31 12:00:00") - toLocal(utcNow()) + utcNow());
    // Shifts add up: 31 December, 28 December, 1 January, 2 January. A day earlier than the last
    // collection is not due, and the first day of a new year is, though its number within the year
    // is smaller. A due prize is collected before the next shift.
    for (const auto [days, due] : {std::pair{0, false}, {-3, false}, {4, true}, {1, true}}) {
        if (dailyReward().DailyRewardAvailable()) dailyReward().DailyRewardCollected();
        returnAfterDays(days);
        EXPECT_EQ(dailyReward().DailyRewardAvailable(), due) << days;
    }
}

TEST(DailyReward, OnlyTheFirstPoolIsFixedAndLockedPowersStayOut) {
    gameData().game.setPowerStatus(Wrap, true);
    gameData().game.setPowerStatus(Swap, false);
    EXPECT_THAT(dailyPrizePool(), ElementsAre(InfiniteLife));
    // Any recorded collection ends the fixed first pool; after it the unlocked Wrap appears four
    // times and Coin once.
    IntPref("LastDailyRewardCollectedDay").set(1);
    EXPECT_THAT(dailyPrizePool(),
                testing::AllOf(Contains(Wrap).Times(4), Contains(Coin).Times(1), Not(Contains(Swap))));

    const int coins = profile().Coins;
    // Running totals: the three grants add 7, 3 and 7 coins.
    for (const int total : {7, 10, 17}) {
        grantDailyPrize(Coin);
        EXPECT_EQ(profile().Coins, coins + total);
    }
}

TEST(DailyReward, OneBalloonPaysOnceAndAVideoDoublesIt) {
    bootWithServices(13);
    popABalloon();
    // The first prize is half an hour of endless lives, 1800 s, which the finished video below
    // raises to 3600 s.
    EXPECT_NEAR(lives().GetInfinteEnergyEndTime(), 1800, 10);
    EXPECT_FALSE(dailyReward().DailyRewardAvailable());
    EXPECT_TRUE(gameData().game.getPowerStatus(OnFire));

    tapButton("btn-double-rewards");
    watchVideo();
    runFor(1);
    EXPECT_NEAR(lives().GetInfinteEnergyEndTime(), 3600, 25);

    tapButton("btn-great");
    runFor(1);
    EXPECT_TRUE(windows().empty());
    EXPECT_FALSE(nextDailyLivesAreHalfHour());
}

TEST(DailyReward, ASkippedVideoDoublesNothing) {
    bootWithServices(13);
    popABalloon();
    drive("tap btn-double-rewards\nwait 1\ntap btn-close-advert\nwait 8");
    EXPECT_NEAR(lives().GetInfinteEnergyEndTime(), 1800, 20);
    EXPECT_THAT(windows().names(), ElementsAre("DailyRewards"));
}

TEST(DailyReward, WithoutAVideoItOffersAShareAndLeftUnopenedItStaysDue) {
    bootWithServices(12);
    windows().open(DailyRewardManager::screenTemplate);
    drive("wait 2\nback\nwait 1");
    EXPECT_TRUE(dailyReward().DailyRewardAvailable());

    popABalloon();
    EXPECT_TRUE(Object::findActive("btn-FB-share"));
    EXPECT_FALSE(Object::findActive("btn-double-rewards"));
}

TEST(LoginCalendar, PaysEachRewardDayOnceAndMakesUpForAMissedOne) {
    bootGame();
    const s_DayManager& days = s_DayManager::Instance();
    const int coins = profile().Coins;
    runFor(1);
    returnAfterDays(3);
    EXPECT_TRUE(windows().empty());
    returnAfterDays(1);
    tapButton("btn-claim");
    pressBack();
    returnAfterDays(0);
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(profile().Coins, coins + 5);

    // Thirteen days after the start the calendar stands on day 12, whose reward was missed, and
    // the popup still pays it.
    returnAfterDays(9);
    EXPECT_EQ(days.CurrentRunnningDay, 12);
    EXPECT_FALSE(days.isRewardDay);
    lives().setEnergy(4);
    windows().open("Prefabs/Popups/p_DailyReward");
    EXPECT_EQ(textOf("txt-reward-item"), "3 lives");
    // A week to a row: the second day beside the first, the eighth below it, the last at the bottom right.
    runFor(1);
    const auto box = [](int day) { return Object::findActive(fmt::format("box-{}", day))->worldRect(); };
    EXPECT_LT(box(1).max.x, box(2).min.x);
    EXPECT_NEAR(box(8).min.x, box(1).min.x, 0.01f);
    EXPECT_LT(box(8).max.y, box(1).min.y);
    // Day 22 opens the fourth row and day 28 closes it, six column steps to the right.
    EXPECT_NEAR(box(28).max.x, box(22).max.x + 6 * (box(2).min.x - box(1).min.x), 0.01f);
    tapButton("btn-claim");
    pressBack();
    // 4 lives and the 3 claimed stop at the full 5.
    EXPECT_EQ(lives().Energy(), 5);

    returnAfterDays(4);
    EXPECT_FALSE(s_DayManager::isRecordedDayClaimed());
    returnAfterDays(-2);
    EXPECT_TRUE(s_DayManager::isRecordedDayClaimed()) << "a clock set back forfeits the day";
    // Forty more days run past the last of the 28 days, and the count returns to 0.
    returnAfterDays(40);
    EXPECT_EQ(days.CurrentRunnningDay, 0);
}

// Each reward of the calendar reads in the player's language, its amount where that language puts it.
TEST(LoginCalendar, NamesItsRewardsInThePlayersLanguage) {
    const auto textOfDay = [](int day) { return CalendarReward::of(day).value().text(); };
    EXPECT_EQ(textOfDay(4), "5 coins");
    EXPECT_EQ(textOfDay(28), "30 coins and full lives");
    localeManager().ChangeLocale(Locales::DE);
    EXPECT_EQ(textOfDay(12), "3 Leben");
    EXPECT_EQ(textOfDay(28), "30 Münzen und volle Leben");
    localeManager().ChangeLocale(Locales::JA);
    EXPECT_EQ(textOfDay(4), "5コイン");
    // Goes back to English, which the first checks of this test take for granted.
    localeManager().ChangeLocale(Locales::EN);
}

}  // namespace
}  // namespace puffmere
