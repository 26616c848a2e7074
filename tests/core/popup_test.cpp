/*
 * Checks how popups open, close, share touches and follow the orientation of the screen. Most
 * tests open a window through drive, ShowMessage or a template defined on the spot, let frames
 * run, and then look at the window list and the objects. The two can differ for a while, because a
 * closing popup leaves the list at once and its object only after the animation.
 */
#include "core/popup.h"

#include "core/messages.h"
#include "core/window_transition.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "layout/orientation_detector.h"
#include "support/game.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

bool gateOpen() { return touchGate().isTouchAvailable(); }

TEST(TouchGate, TheLastLockWinsAndRunsOnRealTime) {
    Time::scale = 0;
    touchGate().DisableTouchForDelay(3);
    touchGate().DisableTouchForDelay(0.6f);
    // The shorter lock replaces the one of 3 seconds, so the gate is open after 0.65 seconds,
    // although game time stands still.
    runFor(0.55f);
    EXPECT_FALSE(gateOpen());
    runFor(0.1f);
    EXPECT_TRUE(gateOpen());

    touchGate().DisableTouchForDelay(0.6f);
    // A lock without a time replaces the timed one, which therefore must not open the gate when
    // its 0.6 seconds are over.
    touchGate().DisableTouch();
    runFor(5);
    EXPECT_FALSE(gateOpen());
}

TEST(Popups, DimGrowAndShrinkAwayAlsoWhileTimeIsFrozen) {
    bootGame();
    Time::scale = 0;
    const Ref<Object> popup = ShowMessage("txt_note", "common_msg_1");
    // A second message is refused while the first is open.
    EXPECT_FALSE(ShowMessage("txt_error", "common_msg_1"));
    EXPECT_EQ(popup->child("PopupBox").scale.x, 0);
    runFor(0.6f);
    EXPECT_EQ(popup->child("PopupBox").scale.x, 1);
    EXPECT_FLOAT_EQ(popup->child("BackLay").opacity, 0.8f);
    EXPECT_EQ(textOf("txt-Title"), "Note");
    EXPECT_FALSE(driver::run("tap btn-play")["ok"]);

    drive("back\nwait 0.1");
    // The list is empty at once while the box is still shrinking. After 0.1 seconds it is about
    // half its size, and after 0.25 the popup is gone.
    EXPECT_TRUE(windows().empty());
    EXPECT_NEAR(popup->child("PopupBox").scale.x, 0.5f, 0.25f);
    runFor(0.15f);
    EXPECT_FALSE(popup);
}

TEST(Popups, ADoubleClickActsOnceAndABackKeyOnAClosedGateIsDropped) {
    bootGame();
    drive("popup Settings_Common\nwait 1");
    // Two touches a frame apart: a tap would wait for the first to be done with.
    const Rect button = screenRect(Object::findActive("btn-sound"));
    const std::string touch = fmt::format("touch {} {}\n", button.centre().x, button.centre().y);
    drive(touch + touch + "back\nwait 2");
    // A second switch would have turned the sound on again. The back key came while the gate was
    // closed, so Settings is still open.
    EXPECT_FALSE(sounds().isSoundEnabled());
    EXPECT_THAT(windows().names(), ElementsAre("Settings"));
}

TEST(Popups, ACloseButtonClosesItsOwnPopupAndNotOneThatArrivedMeanwhile) {
    bootGame();
    std::vector<std::string> closed;
    // Names are collected whatever the flag says. With one entry expected at the end, neither
    // popup may add its name by opening.
    windows().OnScreenStatusUpdatedEvent.subscribe(forever(), [&](bool, const auto& name) { closed.push_back(name); });
    drive("popup Settings_Common\nwait 1\ntap btn-close");
    // Arrives while Settings is still on its way out, so a close that took whichever window is on
    // top would hit this one.
    ShowInappFailer();
    runFor(1);
    EXPECT_THAT(windows().names(), ElementsAre("p_inappFailed"));
    EXPECT_THAT(closed, ElementsAre("Settings"));
}

TEST(Popups, TheHighlightGoesRoundTheVisibleButtons) {
    defineTemplate("Three", R"(<Object><WindowTransition doAddInitTransition="false" HighlightButtons="a b c"/>
        <Object name="a"/><Object name="b" active="false"/><Object name="c"/></Object>)");
    const Ref<Object> popup = windows().open("Three");
    std::string punched;
    // A round takes three seconds and is sampled after 2.5, when the button whose turn it is has a
    // tween.
    const auto watch = [&](int cycles) {
        for (int cycle = 0; cycle < cycles; ++cycle) {
            runFor(2.5f);
            for (const auto& button : popup->children())
                if (hasTween(button)) punched += button->name;
            runFor(0.5f);
        }
    };
    watch(3);
    popup->get<WindowTransition>().RemoveBtnFromHighlightbuttons(popup->child("c"));
    watch(2);
    // The hidden b is passed over, so three rounds give a, c, a. With c removed, two more give a,
    // a.
    EXPECT_EQ(punched, "acaaa");
}

TEST(Popups, PartsTakeThePlaceAndSizeOfTheOrientation) {
    bootGame();
    defineTemplate("Turning", R"(<Object>
        <Object name="moved" pos="5 5"><UIPopup_Position doUpdatePosition="true" PortraitPostion="0 40"
            LandscapePosition="220 0"/></Object>
        <Object name="kept" pos="5 5"><UIPopup_Position PortraitPostion="0 40" LandscapePosition="220 0"/></Object>
        <Object name="sized"><UIPopup_SizeDelta PortraitSize="500 700" LandscapeSize="760 520"/></Object>
    </Object>)");
    const Ref<Object> popup = windows().open("Turning");
    const auto at = [&](std::string_view name) { return Vec2(popup->child(name).position); };
    EXPECT_EQ(at("moved"), Vec2(0, 40));
    EXPECT_EQ(popup->child("sized").size, Vec2(500, 700));

    Screen::setWindowSize({1280, 720});
    // Two frames are enough for the position but not for the size, which still has its portrait
    // value and follows within half a second.
    runFrames(2);
    ASSERT_TRUE(isLandscape());
    EXPECT_EQ(at("moved"), Vec2(220, 0));
    // Without doUpdatePosition the part stays where the template put it.
    EXPECT_EQ(at("kept"), Vec2(5, 5));
    EXPECT_EQ(popup->child("sized").size, Vec2(500, 700));
    runFor(0.5f);
    EXPECT_EQ(popup->child("sized").size, Vec2(760, 520));

    // The turn back happens while the popup is hidden, and showing it must set the portrait size
    // without waiting for a frame.
    popup->hide();
    Screen::setWindowSize({720, 1280});
    runFrames(2);
    popup->show();
    EXPECT_EQ(popup->child("sized").size, Vec2(500, 700));
}

TEST(Popups, AMissingTemplateOpensNothing) {
    EXPECT_FALSE(windows().open("Prefabs/Popups/Nonesuch"));
    EXPECT_TRUE(windows().empty());
    // Takes the one error that the missing template reported.
    EXPECT_EQ(takeErrors(), 1);
}

}  // namespace
}  // namespace puffmere
