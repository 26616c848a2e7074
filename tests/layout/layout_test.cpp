/*
 * Boots the game in each test, gives the window a new shape and checks where cameras, anchors,
 * backdrops, popups and grids end up. Most tests define a small template, instantiate it, run
 * frames or seconds of game time, and then read positions, scales or the orientation. The window,
 * orientation lock, touch gate and controller are shared state, so each step starts from what the
 * step before left. Layout follows a resize over the next frames, which is why checks come after
 * frames have run.
 */
#include "core/game_controller.h"
#include "core/game_editor.h"
#include "core/touch_gate.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "layout/anchors.h"
#include "support/game.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// A turn held back by a lock or by disabled touch is still pending after these two frames, so
// callers that expect one run the clock further.
void resize(Vec2 size) {
    Screen::setWindowSize(size);
    runFrames(2);
}

// Half a unit of slack on each side absorbs rounding: an inner edge at -0.4 still counts as inside
// an outer edge at 0.
bool holds(const Rect& outer, const Rect& inner) {
    return glm::all(glm::lessThanEqual(outer.min - 0.5f, inner.min)) &&
           glm::all(glm::lessThanEqual(inner.max, outer.max + 0.5f));
}

TEST(Layout, EveryShapeOfWindowIsCoveredAndShowsTitleAndPopupWhole) {
    bootGame();
    drive("popup Settings_Common\nwait 1");
    defineTemplate("Sky", R"(<Object layer="13"><Sprite sprite="backdrop-sky"/><UIBackground/></Object>)");
    const Object& sky = instantiate("Sky");

    // In portrait the camera keeps at least 640/96 = 6.667 units of width in view and never less
    // than 5 of half height. At 1080 x 1920 that gives 3.333 / 0.5625 = 5.926, while 1536 x 2048
    // is wide enough to stay at 5.
    const std::pair<Vec2, float> shapes[] = {{{1080, 1920}, 5.926f}, {{900, 2100}, 7.778f}, {{1536, 2048}, 5},
                                             {{1920, 1080}, 3.5f},   {{2520, 1080}, 3.5f},  {{1280, 800}, 4},
                                             {{1024, 768}, 4.25f},   {{800, 800}, 5}};
    for (const auto& [size, halfHeight] : shapes) {
        SCOPED_TRACE(fmt::format("{} x {}", size.x, size.y));
        resize(size);
        // A square window counts as portrait, so 800 x 800 takes the portrait height of 5.
        EXPECT_EQ(isLandscape(), size.x > size.y);
        EXPECT_NEAR(controller().UICamera->halfHeight(), halfHeight, 0.001f);
        // The order of arguments matters: backdrops must hold the screen, while the title and
        // popup parts below must be held by it.
        EXPECT_TRUE(holds(screenRect(Object::findActive("container/Background")), Screen::rect()));
        EXPECT_TRUE(holds(sky.get<Sprite>().screenBounds(), Screen::rect()));
        for (const char* name :
             {"Logo/Picture", "btn-play", "Girl", "PopupBox/background", "img-TitleBox", "btn-close"})
            EXPECT_TRUE(holds(Screen::rect(), screenRect(Object::findActive(name)))) << name;
    }
}

TEST(Layout, RotationWaitsForTheRightUnlock) {
    bootGame();
    touchGate().DisableTouchForDelay();
    resize({960, 640});
    EXPECT_FALSE(isLandscape());
    runFor(0.7f);
    EXPECT_TRUE(isLandscape());

    // A hard lock outlasts both the return of touch and the passing of time; the window is upright
    // from here on, but the game turns only after the unlock.
    orientation().LockOrientation(true);
    resize({640, 960});
    touchGate().EnableTouch();
    runFor(1);
    EXPECT_TRUE(isLandscape());
    orientation().UnlockOrientation(true);
    runFrames(2);
    EXPECT_FALSE(isLandscape());
}

TEST(Layout, ACreatorBuildStaysInPortrait) {
    // The flag is set and the window made wide before the boot, so both the start and a later
    // resize are covered.
    GameEditor::withCreator = true;
    Screen::setWindowSize({960, 640});
    bootGame();
    resize({1280, 720});
    EXPECT_FALSE(isLandscape());
    EXPECT_FALSE(Screen::landscape());
}

TEST(Layout, AnchorsFollowTheScreenOnlyWhileEnabled) {
    bootGame();
    defineTemplate("Pinned",
                   R"(<Object><UIAnchorSetter at="BOTTOM_RIGHT 1 0.5" landscape="MIDDLE_LEFT 1 2"/></Object>)");
    Object& pinned = instantiate("Pinned");
    // The first offset is vertical and the second horizontal: 3.333 - 0.5 = 2.833 across, and -5 +
    // 1 = -4 down.
    EXPECT_NEAR(pinned.position.x, 2.833f, 0.001f);
    EXPECT_FLOAT_EQ(pinned.position.y, -4);

    pinned.hide();
    resize({1400, 700});
    EXPECT_FLOAT_EQ(pinned.position.y, -4);
    pinned.show();
    // Showing the object places it at once, with no frame run between. At 1400 x 700 the half
    // width is 3.5 * 2 = 7, so x is -7 + 2 = -5.
    EXPECT_EQ(Vec2(pinned.position), Vec2(-5, -1));
    // Still landscape, so this proves that a change of width alone moves the anchor: -8.75 + 2 =
    // -6.75.
    resize({1750, 700});
    EXPECT_FLOAT_EQ(pinned.position.x, -6.75f);
}

TEST(Layout, TheRateBalloonRocksInOneRhythmHoweverOftenTheScreenTurns) {
    bootGame();
    defineTemplate("Rocking", R"(<Object><rateYFloat/></Object>)");
    const Object& balloon = instantiate("Rocking");
    // Each turn comes in the middle of a swing, so a rhythm left running from an earlier turn
    // would put the angle out of phase.
    for (const Vec2 size : {Vec2(960, 640), Vec2(640, 960), Vec2(960, 640)}) {
        resize(size);
        runFor(1.1f);
    }
    // The last turn started the rocking anew: 0.2 s of rest, 2 s to one side, 2 s to the other.
    runFor(0.2f + 2 - 1.1f);
    EXPECT_NEAR(balloon.rotation, 2, 0.15f);
    runFor(2);
    EXPECT_NEAR(balloon.rotation, -2, 0.15f);
}

TEST(Layout, ABackdropGrowsToTheDesignButShrinksOnlyWhenAskedTo) {
    bootGame();
    resize({640, 960});
    // Measured in world units, so the object's scale counts as well as the sprite's own size.
    const auto widthOf = [](const Object& object) {
        return object.worldTransform().bounds(object.get<Sprite>().bounds()).size().x;
    };
    const float designWidth = 640.f / 96;
    defineTemplate("Large", R"(<Object scale="50"><Sprite sprite="backdrop-sky"/><UIBackgroundUpdator/></Object>)");
    defineTemplate(
        "Fitted",
        R"(<Object scale="50"><Sprite sprite="backdrop-sky"/><UIBackgroundUpdator FitToScreen="true"/></Object>)");
    defineTemplate("Small",
                   R"(<Object scale="0.01"><Sprite sprite="backdrop-sky"/><UIBackgroundUpdator_FB/></Object>)");
    const Object& large = instantiate("Large");
    const Object& fitted = instantiate("Fitted");
    const Object& small = instantiate("Small");
    runFrames(2);
    // Without FitToScreen an oversized backdrop keeps its scale exactly.
    EXPECT_EQ(large.scale, Vec2(50));
    EXPECT_NEAR(widthOf(fitted), designWidth, 0.01f);
    EXPECT_GE(widthOf(small), designWidth - 0.01f);

    resize({960, 640});
    // Landscape swaps the design's sides, and nothing shrinks there.
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(large.scale, Vec2(50))));
    // The fitted one was about 6.67 wide before the turn and must grow to at least 960 / 64 = 15.
    for (const Object* backdrop : {&large, &fitted}) EXPECT_GE(widthOf(*backdrop), 960.f / 64 - 0.01f);
}

TEST(Layout, APowerBarTakesItsOwnPlaceOnceTheScreenHasSettled) {
    bootGame();
    resize({640, 960});
    defineTemplate("Bar", R"(<Object pos="5 5"><CustomAnchorSetter Position_L="7 7"/></Object>)");
    Object& bar = instantiate("Bar", controller().UICanvas);
    // The name alone sets this bar apart from the other one, and it is given before any frame
    // runs. The other keeps its template's places, 5 5 upright and 7 7 in landscape.
    bar.name = "Power-Container";
    Object& other = instantiate("Bar", controller().UICanvas);
    runFor(0.7f);
    EXPECT_EQ(Vec2(bar.position), Vec2(30, -150));
    EXPECT_EQ(Vec2(other.position), Vec2(5, 5));
    resize({960, 640});
    EXPECT_EQ(Vec2(bar.position), Vec2(200, -30));
    EXPECT_EQ(Vec2(other.position), Vec2(7, 7));
    resize({640, 960});
    EXPECT_EQ(Vec2(bar.position), Vec2(30, -150));
}

TEST(Layout, RegainedFocusLiftsAHardLockOnlyWhereALevelDoesNotHoldIt) {
    bootGame();
    const auto regainFocus = [] {
        Application::focusChanged.raise(true);
        runFrames(2);
    };
    orientation().LockOrientation(true);
    regainFocus();
    EXPECT_FALSE(orientation().isOrientationLocked());

    drive("progress 5\nlevel 5\nsettle");
    controller().isGamePaused = true;  // as under any popup over the level
    orientation().LockOrientation(true);
    regainFocus();
    EXPECT_TRUE(orientation().isHardLocked());

    controller().isGamePaused = false;
    // The level is still running and the lock still held from above; only the pause has ended, and
    // that is enough for focus to lift it.
    regainFocus();
    EXPECT_FALSE(orientation().isOrientationLocked());
}

TEST(Layout, APopupBoxComesInAtItsScaleForTheOrientationAndKeepsIt) {
    bootGame();
    defineTemplate("Scaled", R"(<Object><WindowTransition doRequireBackLay="false"/>
        <Object name="PopupBox"><OrientaionScaleChanges LandscapeScale="0.8 0.8"/></Object></Object>)");
    for (const auto& [size, scale] : {std::pair{Vec2(960, 640), 0.8f}, std::pair{Vec2(640, 960), 1.f}}) {
        resize(size);
        // A fresh popup for each orientation, made after the turn. The template names no portrait
        // scale, so 1 is expected there.
        const Ref<Object> popup = &instantiate("Scaled", controller().UICanvas);
        Object& box = popup->child("PopupBox");
        runFor(0.36f);
        EXPECT_NEAR(box.scale.x, scale, 0.01f) << "at the end of the entrance, " << size.x;
        // As an animation of the box's own may leave it.
        box.scale = Vec2(2);
        runFor(1);
        EXPECT_FLOAT_EQ(box.scale.x, scale) << "once the entrance has settled, " << size.x;
        popup->destroy();
    }
}

// A bundle's powers share the row's width, however many there are; an offer's powers wrap onto as many centred rows as
// the panel's shape asks.
TEST(Layout, PartsShareTheirRoomSideBySideOrInAGrid) {
    bootGame();
    defineTemplate("Slot", R"(<Object size="100 100"/>)");
    defineTemplate("Line", R"(<Object size="250 100"><Spread/></Object>)");
    defineTemplate("Cells", R"(<Object size="230 150"><Grid cell="76 76" centreRows="true"/></Object>)");
    const auto fill = [](std::string_view name, int count) -> Object& {
        Object& parent = instantiate(std::string(name));
        for (int at = 0; at < count; ++at) instantiate("Slot", parent);
        runFrames(1);
        return parent;
    };
    const auto xs = [](const Object& parent) {
        std::vector<float> placed;
        for (const auto& item : parent.childList()) placed.push_back(item->position.x);
        return placed;
    };

    const Object& two = fill("Line", 2);
    EXPECT_THAT(xs(two), ElementsAre(-50, 50));
    EXPECT_FLOAT_EQ(two.child(0).scale.x, 1);
    // Five slots of 100 do not fit in 250, so each gets 50 and is scaled to 50 / 100 = 0.5; two
    // fit at full size.
    const Object& five = fill("Line", 5);
    EXPECT_THAT(xs(five), ElementsAre(-100, -50, 0, 50, 100));
    EXPECT_FLOAT_EQ(five.child(4).scale.x, 0.5f);

    // Three to a row in 230: the last row of seven holds one, in the middle.
    Object& grid = fill("Cells", 7);
    EXPECT_THAT(xs(grid), ElementsAre(-76, 0, 76, -76, 0, 76, 0));
    EXPECT_FLOAT_EQ(grid.child(0).position.y, 76);
    EXPECT_FLOAT_EQ(grid.child(6).position.y, -76);
    // Hidden cells give up their places: the five left fit one row of 400 / 76 = 5 cells, centred
    // from -152 to 152.
    grid.child(0).hide();
    grid.child(1).hide();
    grid.size.x = 400;
    runFrames(1);
    EXPECT_FLOAT_EQ(grid.child(2).position.x, -76 * 2);
    EXPECT_FLOAT_EQ(grid.child(6).position.x, 76 * 2);
    EXPECT_FLOAT_EQ(grid.child(6).position.y, 0);
}

}  // namespace
}  // namespace puffmere
