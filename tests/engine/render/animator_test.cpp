/*
 * Plays clips written as markup on small objects, steps time by frames, and compares poses,
 * reported events and error counts with values worked out by hand. The fixture gives its tests one
 * animated object and a log that two listeners fill, so the order of signals and completions can
 * be checked as one list. Other tests define templates of their own, to see when a clip writes to
 * an object again and which mistakes in markup are counted. The arithmetic takes sixty frames to
 * the second.
 */
#include "engine/render/animator.h"

#include "support/test.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class AnimatorTest : public testing::Test {
protected:
    // The body starts at y 5, which no clip names, so a test can tell a restored pose from one
    // that a clip left behind. Completions are logged with " done" after the clip's name, events
    // by name alone.
    void SetUp() override {
        defineTemplate("Frog", R"(<Object><Object name="body" pos="0 5"/><Object name="tongue" active="false"/>
            <Animator>
                <clip name="idle" loop="true" ease="linear"><track path="body" scale="0: 1; 1: 3 2"/></clip>
                <clip name="jump" on="Jump" next="idle">
                    <track path="body" y="0: 0; 0.5: 8 inQuad"/><track path="tongue" active="0: false; 0.2: true"/>
                    <event time="0.25" name="Top"/>
                </clip>
                <clip name="fall" on="Drop" from="jump" hold="true"><track path="body" rotation="90"/></clip>
                <clip name="fly" while="flying" loop="true" length="1"/>
            </Animator></Object>)");
        frog = instantiate("Frog");
        body = frog->child("body");
        animator = frog->get<Animator>();
        animator->completed.subscribe(forever(), [this](const std::string& clip) { heard.push_back(clip + " done"); });
        animator->signalled.subscribe(forever(), [this](const std::string& event) { heard.push_back(event); });
    }

    Ref<Object> frog, body;
    Ref<Animator> animator;
    std::vector<std::string> heard;
};

TEST_F(AnimatorTest, KnowsHowLargeAndSmallItsClipsScaleAnObject) {
    defineTemplate("Bouncer", R"(<Object><Object name="count"/><Animator>
            <clip name="land" on="Land"><track path="count" scale="0: 1; 0.1: 1.3 0.9 outBack; 0.3: 1"/></clip>
            <clip name="again" on="Again"><track path="count" scale="0: 0.8; 0.2: 1 linear"/></clip>
        </Animator></Object>)");
    const Animator& bouncer = instantiate("Bouncer").get<Animator>();
    const Span span = bouncer.scaleSpan("count");
    // The least comes from the second clip's 0.8, the most from the first clip's 1.3: the span
    // covers both clips and both axes.
    EXPECT_FLOAT_EQ(span.least, 0.8f);
    EXPECT_GT(span.most, 1.3f) << "outBack overshoots";
    EXPECT_LT(span.most, 1.4f);
    EXPECT_FLOAT_EQ(animator->scaleSpan("tongue").least, 1) << "no clip scales it";
}

TEST_F(AnimatorTest, LoopsAndReportsEveryPassOnTime) {
    // Thirty frames are half of the one-second pass: x is halfway from 1 to 3, y halfway from 1 to
    // 2. The pass ends on frames 60 and 120, so frame 119 must still show one report.
    runFrames(30);
    EXPECT_NEAR(body->scale.x, 2, 0.001f);
    EXPECT_NEAR(body->scale.y, 1.5f, 0.001f);
    runFrames(89);
    EXPECT_THAT(heard, ElementsAre("idle done"));
    runFrames(1);
    EXPECT_THAT(heard, ElementsAre("idle done", "idle done"));
}

TEST_F(AnimatorTest, ATriggeredClipPlaysSignalsAndHandsBackAnUndisturbedPose) {
    runFrames(30);
    animator->trigger("Jump");
    EXPECT_EQ(animator->length(), 0.5f);
    // The idle clip had scaled the body to 2 by 1.5; the trigger undoes that at once, before
    // another frame runs.
    EXPECT_EQ(body->scale, Vec2(1));
    runFrames(15);
    // At 0.25 of 0.5 seconds inQuad gives a quarter of 8, which is 2. The key counts from zero,
    // not from the body's own 5.
    EXPECT_NEAR(body->position.y, 2, 0.01f);
    EXPECT_TRUE(frog->child("tongue").active());
    runFrames(15);
    EXPECT_THAT(heard, ElementsAre("Top", "jump done"));
    EXPECT_EQ(animator->current(), "idle");
    EXPECT_EQ(body->position.y, 5);
    EXPECT_FALSE(frog->child("tongue").active());
}

TEST_F(AnimatorTest, TriggersAndFlagsObeyTheirConditions) {
    // The fall clip starts only from the jump, so this trigger is ignored, and without an error:
    // the count at the end is 1, for the unknown "Sing".
    animator->trigger("Drop");
    EXPECT_EQ(animator->current(), "idle");
    animator->trigger("Jump");
    animator->trigger("Drop");
    animator->setFlag("flying", true);
    EXPECT_EQ(animator->current(), "fly");
    // The fall clip holds its pose, so its 90 degrees outlast it under a clip that has no tracks.
    EXPECT_EQ(body->rotation, 90);
    animator->setFlag("flying", false);
    EXPECT_EQ(animator->current(), "idle");

    animator->trigger("Sing");
    EXPECT_THAT(lastError(), HasSubstr("Sing"));
    EXPECT_EQ(takeErrors(), 1);
}

TEST_F(AnimatorTest, AListenerMayStartAnotherClip) {
    // The jump names a next clip, yet what the listener plays during the report must win over it.
    animator->completed.subscribe(forever(), [this](const std::string&) { animator->play("fly"); });
    animator->play("jump");
    runFrames(30);
    EXPECT_EQ(animator->current(), "fly");
}

TEST_F(AnimatorTest, FollowsItsClockKeepsItsPoseWhenDisabledAndRewindsWhenShownAgain) {
    animator->play("jump");
    Time::scale = 0;
    runFrames(15);
    EXPECT_EQ(animator->time(), 0);
    animator->clock = Clock::Real;
    runFrames(15);
    // Disabling keeps the pose reached, y 2, through a second of frames; hiding and showing
    // instead goes back to the first clip and the object's own pose.
    animator->setEnabled(false);
    runFrames(60);
    animator->setEnabled(true);
    EXPECT_NEAR(body->position.y, 2, 0.01f);

    frog->hide();
    frog->show();
    EXPECT_EQ(animator->current(), "idle");
    EXPECT_EQ(body->position.y, 5);
}

TEST(HeldPoses, AStillLoopIsLeftOncePosedUnlessItsPassesAreHeard) {
    defineTemplate("Drum", R"(<Object><Object name="skin"/>
        <Animator>
            <clip name="rest" loop="true" length="0.5"><track path="skin" scale="2" active="0: true; 0.2: true"/></clip>
            <clip name="beat" on="Beat" next="rest"><track path="skin" y="0: 0; 0.25: 4; 0.5: 0"/></clip>
        </Animator></Object>)");
    const Ref<Object> drum = instantiate("Drum");
    Object& skin = drum->child("skin");
    runFrames(1);
    EXPECT_EQ(skin.scale, Vec2(2));
    skin.scale = Vec2(3);
    runFrames(2);
    EXPECT_EQ(skin.scale, Vec2(3));
    drum->get<Animator>().trigger("Beat");
    // Thirty frames finish the half-second beat, and one more lets the resting clip pose the skin
    // anew, over the 3 written by hand.
    runFrames(31);
    EXPECT_EQ(drum->get<Animator>().current(), "rest");
    EXPECT_EQ(skin.scale, Vec2(2));

    const Ref<Object> heardDrum = instantiate("Drum");
    std::vector<std::string> heard;
    heardDrum->get<Animator>().completed.subscribe(forever(), [&](const std::string& clip) { heard.push_back(clip); });
    runFrames(60);
    EXPECT_THAT(heard, ElementsAre("rest", "rest"));
}

TEST(HeldPoses, AClipWritesWhatItHoldsOnceAndAgainWhereItMoves) {
    defineTemplate("Bell", R"(<Object><Object name="body"/>
        <Animator><clip name="ring" loop="true" length="1"><track path="body" rotation="0.5: 0; 0.75: 90"/></clip>
        </Animator></Object>)");
    Object& body = instantiate("Bell").child("body");
    runFrames(1);
    EXPECT_EQ(body.rotation, 0);
    body.rotation = 45;
    // Frame 11 is at 0.18 seconds, before the first key, so the value is held and the 45 written
    // by hand stays. Frame 41, at 0.68, lies between the keys; frame 47, at 0.78, is past the
    // last. Frame 72 is 0.2 into the second pass, where the first value is written again.
    runFrames(10);
    EXPECT_EQ(body.rotation, 45);
    runFrames(30);
    EXPECT_GT(body.rotation, 0);
    EXPECT_LT(body.rotation, 90);
    runFrames(6);
    EXPECT_EQ(body.rotation, 90);
    body.rotation = 10;
    runFrames(5);
    EXPECT_EQ(body.rotation, 10);
    runFrames(20);
    EXPECT_EQ(body.rotation, 0);
}

TEST(Clips, MistakesAreCountedErrors) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"(<clip name="a"><track x="0: left"/></clip>)", "0: left"},
        {R"(<clip name="a"><track x="1: 0; 0: 1"/></clip>)", "0: 1"},
        {R"(<clip name="a"><track path="nobody" x="1"/></clip>)", "nobody"},
        {R"(<clip name="a" next="b"/>)", "no clip \"b\""},
        {R"(<clip name="a"><sound name="no-such-sound"/></clip>)", "no-such-sound"},
    };
    for (const auto& [clip, complaint] : cases) {
        defineTemplate(complaint, fmt::format("<Object><Animator>{}</Animator></Object>", clip));
        instantiate(complaint);
        // Taking the errors after each case empties the count for the next one.
        EXPECT_THAT(lastError(), HasSubstr(complaint));
        EXPECT_GT(takeErrors(), 0) << clip;
    }
}

}  // namespace
}  // namespace puffmere
