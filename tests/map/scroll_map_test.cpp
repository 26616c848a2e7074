/*
 * Checks the scrolling level map, from its bare geometry functions and its draw order under a
 * popup to how it opens, scrolls and grows. The fixture's tests open the map at a given progress,
 * act on it through input scripts, taps or direct calls, and compare what is shown with the level
 * records. Progress, records and world size are shared global state that the tests change as they
 * run, so later checks in a test rest on its earlier steps.
 */
#include "core/level_track.h"
#include "core/window_stack.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/stage.h"
#include "engine/ui/scroll_view.h"
#include "map/map_fixture.h"

namespace puffmere {
namespace {

using enum LevelLook::State;

class ScrollMap : public MapTest {
protected:
    // Tests the button's position alone, not its whole extent. A level with no active button
    // counts as off screen, so an episode that was let go gives false and not a crash.
    static bool isOnScreen(int level) {
        const Ref<Object> button = Object::findActive(fmt::format("Level-{}", level));
        return button && Screen::rect().contains(screenPosition(button));
    }
    // Counts the buttons the map holds at the moment, on screen or not.
    static int buttonCount() { return scrollMap().levelContainer().childCount(); }
};

TEST(MapGeometry, ScaleAndLayoutsFollowTheScreenAndTheEpisode) {
    // The scale does not simply follow the shape: 600 by 1600 is narrower than 1080 by 2340, yet
    // it expects 1 and not something below 0.82.
    const std::pair<Vec2, float> scales[] = {
        {{1080, 1920}, 1}, {{1536, 2048}, 1.33f}, {{1080, 2340}, 0.82f}, {{600, 1600}, 1}, {{960, 640}, 2}};
    for (const auto& [screen, scale] : scales) EXPECT_FLOAT_EQ(episodeScaleFor(screen), scale) << screen.x;
    // From episode 290 on, the layouts 2 to 9 repeat in a cycle of eight: 297 has 9 and 298 is
    // back at 2.
    for (const auto [episode, layout] : {std::pair{289, 289}, {290, 2}, {296, 8}, {297, 9}, {298, 2}})
        EXPECT_EQ(layoutEpisodeOf(episode), layout);
    // An episode has 15 levels and places count from 1, so 16 is the first of the second episode
    // and 4335, which is 289 * 15, the last of its own.
    for (const auto [level, place] : {std::pair{15, 15}, {16, 1}, {4335, 15}}) EXPECT_EQ(getLevelNumber(level), place);
}

// The clouds that close over the map draw in front of it, and beneath a popup's backdrop like the rest of it.
TEST(MapClouds, DrawOverTheMapAndBeneathAPopup) {
    bootGame();
    drive("progress 40\ntutorials off\nepisode normal\nclose");
    const Ref<Object> map = Object::findActive("EpisodeScreen");
    ASSERT_TRUE(map);
    const Object& clouds = instantiate("Map/CloudTransition", *map);
    windows().open("Prefabs/Popups/p_FB_Login");
    runFor(1);
    const std::vector<CanvasObject> drawn = canvasObjectsFrontToBack();
    // An index from the front, so the smaller one is drawn on top. An object that is not drawn
    // gets the size of the list, which is why the wisp is first asserted to be in it.
    const auto place = [&](const Object& object) {
        return std::ranges::find(drawn, &object, &CanvasObject::object) - drawn.begin();
    };
    const Object& wisp = clouds.child("Wisps").child("CloudContainer").child("Cloud");
    ASSERT_LT(place(wisp), std::ssize(drawn));
    EXPECT_LT(place(*windows().PeekWindow()->findDeep("BackLay")), place(wisp));
    EXPECT_LT(place(wisp), place(*map->findDeep("Level-40")));
}

TEST_F(ScrollMap, OpensOnTheNewestLevelAndDrawsEachButtonFromItsOwnRecord) {
    openMap(2000);
    comeBack([] {
        // Star counts outside 0 to 3 must be shown clamped: 9 as three stars and -1 as none.
        gameData().levels.getlevelNode(1999)->LevelStar = 2;
        gameData().levels.getlevelNode(1998)->LevelStar = 9;
        gameData().levels.getlevelNode(1997)->LevelStar = -1;
    });
    waitForTouch();
    EXPECT_TRUE(isOnScreen(2000));
    EXPECT_TRUE(frameIsOn(2000));
    EXPECT_EQ(lookOf(2001), LevelLook{Locked});
    EXPECT_EQ(lookOf(2000), LevelLook{Current});
    EXPECT_EQ(lookOf(1999), (LevelLook{Passed, 2}));
    EXPECT_EQ(lookOf(1998), (LevelLook{Passed, 3}));
    EXPECT_EQ(lookOf(1997), (LevelLook{Passed, 0}));

    // Progress falls back while 1999 keeps its two recorded stars; a locked level must not show
    // them.
    drive("progress 1998");
    scrollMap().SyncMapProgress(true);
    EXPECT_EQ(lookOf(1999), LevelLook{Locked});
    EXPECT_FALSE(isShown("Level-1999/star/1"));

    drive("resize 1280 720\nwait 1");
    EXPECT_TRUE(isOnScreen(1998));
}

TEST_F(ScrollMap, DragAndWheelBringEpisodesIntoViewAndLetOthersGo) {
    openMap(8);
    // The second size goes on with the same map, wherever the first round left it.
    for (const char* size : {"640 960", "960 640"}) {
        drive(fmt::format("resize {}\nwait 1", size));
        for (int fling = 0; fling < 5; ++fling) drive("drag 320 100 320 560 0.15\nwait 0.5");
        drive("wait 3");
        EXPECT_FALSE(isShown("Level-8")) << size;
        // Three episodes of 15 buttons at most, however far the flings went.
        EXPECT_LE(buttonCount(), 45);
        const float dragged = scrollMap().episodeScroll().offset();

        drive("wheel 320 300 -200\nwait 4");
        EXPECT_TRUE(isOnScreen(1)) << size;
        EXPECT_LT(scrollMap().episodeScroll().offset(), dragged);
        EXPECT_TRUE(windows().empty());

        // Opening and closing the gate must not send the map back to the newest level.
        tapButton("btn-slider");
        pressBack();
        EXPECT_TRUE(isOnScreen(1)) << size;
    }
}

TEST_F(ScrollMap, EveryLevelHasRoomForItsButtonAndTheLastEpisodesCostNoMore) {
    openMap(8);
    // Lies 100 below the origin so that the first button has something to be measured against.
    Vec2 previous{0, -100};
    for (int level = 1; level <= levelWorld().TOTAL_LEVELS; ++level) {
        const Vec2 place = scrollMap().button(level)->object().position;
        ASSERT_GT(glm::distance(place, previous), 95) << level;
        ASSERT_LT(std::abs(place.x), 225) << level;
        previous = place;
        // Only the first level of each episode moves the map, which is enough to bring every
        // episode in once.
        if (getLevelNumber(level) != 1) continue;
        scrollMap().MoveEpisodeToLevel1(level);
        runFrames(1);
        ASSERT_TRUE(isOnScreen(level)) << level;
        ASSERT_LE(buttonCount(), 45) << level;
    }
    EXPECT_FALSE(scrollMap().button(levelWorld().TOTAL_LEVELS + 1));
}

TEST_F(ScrollMap, TheLastLevelWearsItsStarsUntilADownloadedEpisodeFollowsIt) {
    openMap(4335);
    comeBackFromWin(4335, 3);
    runFor(1);
    EXPECT_TRUE(frameIsOn(4335));
    waitForTouch();
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(lookOf(4335), (LevelLook{Passed, 3}));

    // The level count and the episode count grow together, by 15 and 1. The records are refreshed
    // before the map prepares its new episodes, and as 4335 is already won, 4336 becomes the
    // current level.
    levelWorld().TOTAL_LEVELS += 15;
    ++levelWorld().TotalEpisodes;
    gameData().levels.GetLevelDetails();
    scrollMap().PrepareRuntimeEpisodes();
    EXPECT_TRUE(isOnScreen(4336));
    EXPECT_EQ(lookOf(4336), LevelLook{Current});
    EXPECT_EQ(lookOf(4337), LevelLook{Locked});
}

}  // namespace
}  // namespace puffmere
