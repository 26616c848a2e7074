// The cover that a login into a known account shows while that account's progress comes to the device.
#include "backend/common_loading.h"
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

}  // namespace
}  // namespace puffmere
