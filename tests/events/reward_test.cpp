/*
 * Tests how rewards are read from text and how a countdown shows its time. Reading is a plain
 * call, while the countdown is a component that reports through events as time is run forward.
 */
#include "events/reward.h"

#include "events/countdown.h"
#include "platform/local_device.h"
#include "support/test.h"

namespace puffmere {
namespace {

using enum GameRewardType;

TEST(Rewards, AreReadFromText) {
    // A count that is empty or no number becomes 1, and text after a second underscore is ignored.
    EXPECT_EQ(GetRewardsList("Coin_10,Wrap_,Swap_x,Scissor_3_more"),
              (RewardList{{Coin, 10}, {Wrap, 1}, {Swap, 1}, {Scissor, 3}}));
    EXPECT_EQ(parseRewardLists("Coin_1;OnFire_2,InfiniteLife_4"),
              (std::vector<RewardList>{{{Coin, 1}}, {{OnFire, 2}, {InfiniteLife, 4}}}));
    // The parser of several lists is stricter: one bad entry, such as the -1 after a sound
    // "Coin_5", refuses the whole text.
    for (const char* garbled : {"", "Coin", "coin_10", "Coin_0", "Coin_5,Wrap_-1", "Coin_5,", "Coin_5;"})
        EXPECT_FALSE(parseRewardLists(garbled)) << garbled;
}

TEST(Countdown, ShowsEverySecondOnceAndFinishesOnceEvenInAFrozenGame) {
    auto& countdown = Object::create("Timer").add<Countdown>();
    std::vector<std::string> seen;
    countdown.listen(countdown.ticked, [&](const std::string& text) { seen.push_back(text); });
    countdown.listen(countdown.finished, [&] { seen.emplace_back("done"); });
    Time::scale = 0;
    countdown.StartTimer(3);
    runFor(6);
    EXPECT_THAT(seen, testing::ElementsAre("00:00:03", "00:00:02", "00:00:01", "00:00:00", "done"));
}

TEST(Countdown, CountsAPauseButNotASetClock) {
    auto& countdown = Object::create("Timer").add<Countdown>();
    countdown.StartTimer(101 * 3600);
    // The clock moves 7800 seconds, of which 7200 are reported below as tampering. Only the other
    // 600 count, so 101 hours become 100:50:00, with hours running past 99.
    Time::setWall(Time::wall() + 600 + 7200);
    DevicePort::local().clockTampering = 7200;
    EXPECT_EQ(countdown.text(), "100:50:00");
}

}  // namespace
}  // namespace puffmere
