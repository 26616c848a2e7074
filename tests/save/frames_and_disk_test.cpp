// No frame waits for the disk: every save of the data folder is synced by the writer's thread, in the order the saves
// were made, through a newcomer's first launch, a win, a purchase, a sign-in and a daily prize.
#include "core/window_stack.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "events/daily/daily_reward_manager.h"
#include "support/drive.h"
#include "support/syncs.h"

namespace puffmere {
namespace {

TEST(FramesAndTheDisk, NoSyncOfAnyFileRunsOnTheFramesThread) {
    // The tests otherwise leave the syncs of whole files out.
    setFileSyncing(true);
    const SyncThreads syncs;
    drive("seed 1\ntap btn-agree\nwait 2\ntap btn-play\nsettle");
    ASSERT_EQ(drive("autoplay")["outcome"], "won");
    drive("settle\nback\nsettle\nwait 2\nclose");
    const int coins = drive("state")["coins"];
    drive("popup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 1\ntap btn-store-buy\nwait 3\ntap btn-ok\nwait 1");
    EXPECT_GT(drive("state")["coins"], coins) << "nothing was bought";
    EXPECT_EQ(drive("login fay Fay")["loggedIn"], true);
    drive("wait 6\nclose\ntutorials off");
    ASSERT_EQ(drive("level reached\nautoplay")["outcome"], "won");
    drive("settle\nwait 2\nclose");
    const Json before = drive("state");
    windows().open(DailyRewardManager::screenTemplate);
    drive("wait 2\ntap Box-4\ntap Box-7\nback\nwait 4");
    EXPECT_NE(drive("state"), before) << "no prize";
    EXPECT_GT(syncs.away(), 20) << "the saves, by the writer";
    EXPECT_THAT(syncs.onTheMainThread(), testing::IsEmpty());
}

}  // namespace
}  // namespace puffmere
