/*
 * Checks that server time follows the running game, gains the length of a pause exactly once, and
 * reads one hour less than a value set by hand.
 */
#include "save/ip_address_manager.h"

#include "support/game.h"

namespace puffmere {
namespace {

TEST(ServerClock, APauseCountsOnceHoweverThePauseAndTheFocusInterleave) {
    bootGame(Consent::Given);
    IpAddressManager& clock = IpAddressManager::Instance();
    const UnixTime before = clock.newServerTime;
    drive("wait 2.2");
    EXPECT_GE(clock.newServerTime - before, 2) << "a second a second";

    const UnixTime running = clock.newServerTime;
    clock.CallFromPause(true);
    clock.CallFromPause(true);  // the focus goes too
    // The wall clock jumps 30 s without a frame run in between, so the gain comes from the return
    // alone. Counting both returns would give 60.
    Time::setWall(Time::wall() + 30);
    clock.CallFromPause(false);
    clock.CallFromPause(false);
    EXPECT_EQ(clock.newServerTime - running, 30);
    clock.CallFromPause(false);
    EXPECT_EQ(clock.newServerTime - running, 30) << "a return without a pause adds nothing";

    clock.SetServerTime(10 * secondsPerHour);
    EXPECT_FALSE(clock.isLocalTimeUsed);
    EXPECT_EQ(clock.newServerTime, 9 * secondsPerHour);
}

}  // namespace
}  // namespace puffmere
