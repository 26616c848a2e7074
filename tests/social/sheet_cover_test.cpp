// The cover that a login into a known account shows while that account's progress comes to the device.
#include "backend/common_loading.h"
#include "backend/level_sync.h"
#include "engine/core/paths.h"
#include "platform/embedded_cloud.h"
#include "support/game.h"

namespace puffmere {
namespace {

// Ann has reached level 7 on another device; here a guest at level 2 chooses her on the sign-in sheet. The cover
// lifts as her progress arrives, long before its own time-out, and not before.
TEST(SheetCover, ChoosingAKnownPlayerLiftsTheCoverWhenTheirProgressHasCome) {
    driveProgram(engine::dataFolder() / "ann", "progress 7\nlogin 1001 Ann\nwait 6",
                 "--cloud-dir " + cloudFolder().string());
    drive("progress 2\nwait 3\nclose");
    drive("login 1001 Ann");
    ASSERT_TRUE(isCommonLoadingShown()) << "the login waits for the cloud under the cover";
    const double chosen = engine::Time::now(engine::Clock::Real);
    ASSERT_TRUE(runUntil([] { return !isCommonLoadingShown(); }, 20));
    EXPECT_LT(engine::Time::now(engine::Clock::Real) - chosen, 5) << "lifted by its time-out, not by the sync";
    EXPECT_EQ(drive("state")["unlocked"], 7);
}

// Her levels do not come before the login's cover times out. A later sync that reads them finds the store's cover up
// for a purchase, and leaves it to the store.
TEST(SheetCover, ALoginsCoverThatTimedOutLiftsNoLaterCover) {
    driveProgram(engine::dataFolder() / "ann", "progress 7\nlogin 1001 Ann\nwait 6",
                 "--cloud-dir " + cloudFolder().string());
    drive("progress 2\nwait 3\nclose\ncloud fail 1000 Query pf_leveldata\nlogin 1001 Ann");
    ASSERT_TRUE(isCommonLoadingShown());
    ASSERT_TRUE(runUntil([] { return !isCommonLoadingShown(); }, 20)) << "its time-out";
    ASSERT_FALSE(isLevelSyncRunning());

    drive("cloud fail 0");
    EnableCommonLoading();
    GetUserLevelsData();
    ASSERT_TRUE(runUntil([] { return !isLevelSyncRunning(); }, 10));
    EXPECT_EQ(drive("state")["unlocked"], 7);
    EXPECT_TRUE(isCommonLoadingShown()) << "the purchase's cover waits for the store";
}

}  // namespace
}  // namespace puffmere
