/*
 * Starts tweens on a fixture object, runs the clock forward and compares the object's fields and a
 * callback counter with values worked out by hand. Delays, speeds and loops fix the moments at
 * which a test looks, so changing one duration shifts the checks after it. Values are compared
 * exactly once a tween has landed and within a tolerance while it is under way.
 */
#include "support/test.h"

namespace puffmere {
namespace {

class Tweens : public testing::Test {
protected:
    Object& object = Object::create("Tweened");
    int calls = 0;
    Callback count = [this] { ++calls; };
};

TEST_F(Tweens, RunSideBySideByTimeOrSpeedAndLandExactly) {
    object.position.z = 3;
    // Distance 4 at speed 2 takes 2 s after the 0.5 s delay: x is 0 at 0.5 s, 2 at 1.5 s and 4 at
    // 2.5 s. The Vec2 target leaves z at 3.
    moveTo(object, Vec2(4, 0)).speed(2).ease(Ease::Linear).delay(0.5f).then(forever(), count);
    scaleTo(object, 2, 1);
    runFor(0.5f);
    EXPECT_EQ(object.position.x, 0);
    EXPECT_NEAR(object.scale.x, 2 - 1.f / 32, 1e-3);  // ease-out exponential
    runFor(1);
    EXPECT_NEAR(object.position.x, 2, 1e-3);
    runFor(1);
    EXPECT_EQ(object.position, Vec3(4, 0, 3));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(hasTween(object));
}

TEST_F(Tweens, TimeZeroLandsAtOnce) {
    fadeTo(object, 0.25f, 0).then(forever(), count);
    EXPECT_EQ(object.opacity, 0.25f);
    // Overwrites the landed value: a tween still alive would write 0.25 again in the next frame.
    object.opacity = 1;
    runFrames(1);
    EXPECT_EQ(object.opacity, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Tweens, StopByNameWithoutTheirCallbacks) {
    moveBy(object, {1, 0}).named("slide").then(forever(), count);
    rotateTo(object, 90);
    EXPECT_TRUE(hasTween(object, "slide"));
    stopTweens(object, "slide");
    runFor(2);
    EXPECT_EQ(object.position.x, 0);
    EXPECT_EQ(object.rotation, 90);
    EXPECT_EQ(calls, 0);
}

TEST_F(Tweens, AreFoundOnTheirObjectAndStoppedBelowWhereverItMoves) {
    Object& child = Object::create("Child", object);
    Object& elsewhere = Object::create("Elsewhere");
    moveXTo(child, 1, 0.1f);
    runFor(0.5f);
    EXPECT_FALSE(hasTween(child));
    // Found again once the pass has let the last one go, and only on its own object.
    moveXTo(child, 2, 1);
    EXPECT_TRUE(hasTween(child));
    EXPECT_FALSE(hasTween(object));
    child.setParent(elsewhere);
    stopTweensBelow(object);
    EXPECT_TRUE(hasTween(child));
    stopTweensBelow(elsewhere);
    EXPECT_FALSE(hasTween(child));
    // No frame ran between the second move's start and its stop, so x keeps the 1 that the first
    // move left.
    runFor(2);
    EXPECT_EQ(child.position.x, 1);
}

TEST_F(Tweens, WaitOnAnInactiveObjectAndFollowTheirClock) {
    moveXTo(object, 1, 0.5f);
    moveYTo(object, 1, 0.5f).realTime();
    object.hide();
    runFor(1);
    EXPECT_EQ(object.position, Vec3(0));
    object.show();
    // With the clock scaled to 0 the x move stands still, while the real-time y move finishes.
    Time::scale = 0;
    runFor(1);
    EXPECT_EQ(object.position, Vec3(0, 1, 0));
}

TEST_F(Tweens, PingPongComesBackAndPathsPassTheirPoints) {
    float value = -1;
    tweenValue(object, 0, 10, 1, [&](float now) { value = now; }).ease(Ease::Linear).pingPong(2).then(forever(), count);
    moveAlong(object, {{1, 1, 0}, {2, 0, 0}}, 2).ease(Ease::Linear);
    runFor(1);
    EXPECT_LT(glm::distance(object.position, Vec3(1, 1, 0)), 1e-3);
    runFor(0.25f);
    // The way back began at 1 s, so a quarter second later the value is 10 - 2.5.
    EXPECT_NEAR(value, 7.5f, 1e-3);
    runFor(1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(object.position, Vec3(2, 0, 0));
    EXPECT_EQ(calls, 1);
}

TEST_F(Tweens, LoopsBeginAfterTheirDelayAndStartOverEachTime) {
    moveXTo(object, 4, 1).ease(Ease::Linear).delay(0.5f).loop(2).onBegin(forever(), count).then(forever(), count);
    runFor(0.5f);
    EXPECT_EQ(calls, 0);
    runFor(1.25f);
    // The delay is not repeated: the second round began at 1.5 s and is a quarter done at 1.75 s,
    // and onBegin has not fired again.
    EXPECT_NEAR(object.position.x, 1, 1e-3);
    EXPECT_EQ(calls, 1);
    runFor(1);
    EXPECT_EQ(object.position.x, 4);
    EXPECT_EQ(calls, 2);
}

TEST_F(Tweens, PunchesComeToRestHoweverTheyOverlap) {
    moveTo(object, Vec2(3, 3), 0.3f);
    for (int punch = 0; punch < 3; ++punch) {
        // Later punches start while the scale is still above 1.1; one that took that for its
        // resting value would leave the object too large.
        punchScale(object, Vec2(0.5f));
        punchPosition(object, Vec2(1));
        runFrames(4);
        EXPECT_GT(object.scale.x, 1.1f);
    }
    runFor(2);
    EXPECT_EQ(object.scale, Vec2(1));
    EXPECT_EQ(object.position, Vec3(3, 3, 0));
}

TEST_F(Tweens, EveryCurveRunsWithoutAJumpFromZeroToOne) {
    for (int ease = 0; ease <= static_cast<int>(Ease::OutBackSoft); ++ease)
        for (int i = 0; i < 1000; ++i)
            ASSERT_NEAR(eased(Ease(ease), i / 1000.f), eased(Ease(ease), (i + 1) / 1000.f), 0.05)
                << ease << " at " << i;
}

}  // namespace
}  // namespace puffmere
