/*
 * Checks that the web bridge seeds a first start with 5 lives just once, shows the loading pause
 * while focus is lost, and leaves the start uncounted when there is no loading screen.
 */
#include "backend/web/web_call_back.h"

#include "engine/storage/preferences.h"
#include "support/game.h"

namespace puffmere {
namespace {

TEST(WebCallBack, AFirstStartIsSeededOnceAndOnlyWithTheLoadingScreen) {
    bootGame();
    WebCallBack* bridge = WebCallBack::instance.get();
    ASSERT_TRUE(bridge && bridge->LoadingScreenPrefab && bridge->LoadingPause);
    const engine::IntPref lives{"livesCount"}, firstStart{"isFBGameStart"};

    bridge->localStorageAllStore("{}");
    EXPECT_EQ(firstStart.get(), 1);
    EXPECT_EQ(lives.get(), 5);
    EXPECT_TRUE(bridge->isLevelStartCalled);
    // A value other than the seeded 5, so that a second seeding would be noticed.
    lives.set(2);
    bridge->localStorageAllStore("{}");
    EXPECT_EQ(lives.get(), 2) << "a second call changes nothing";

    bridge->Lost_Focus();
    EXPECT_TRUE(bridge->LoadingPause->activeSelf());
    bridge->Get_FocusBack();
    EXPECT_FALSE(bridge->LoadingPause->activeSelf());

    // Without a loading screen neither entry counts the start.
    bridge->isLevelStartCalled = false;
    bridge->LoadingScreenPrefab = {};
    // Puts the preference back to a first start; otherwise the call would find it already counted
    // and prove nothing.
    firstStart.set(0);
    bridge->localStorageAllStore("{}");
    bridge->start(bridge->CalledLoadingScreen());
    runFor(4);
    EXPECT_FALSE(bridge->isLevelStartCalled);
    EXPECT_EQ(firstStart.get(), 0);
}

}  // namespace
}  // namespace puffmere
