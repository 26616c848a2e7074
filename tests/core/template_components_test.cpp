/*
 * Checks small components that templates attach to objects: a pulsing scale, an effect that ends
 * by itself, and sounds that repeat or loop. Each test runs game time in steps and looks at the
 * scale, the pool or the sounds started since it last asked.
 */
#include "core/lifetimes.h"
#include "core/small_animations.h"
#include "core/sound_switches.h"
#include "engine/audio/audio.h"
#include "support/test.h"

namespace puffmere {
namespace {

// Defines the same template name anew on each call, so only the components passed last are in it.
Object& make(std::string_view components) {
    defineTemplate("Thing", fmt::format("<Object>{}</Object>", components));
    return instantiate("Thing");
}

TEST(TemplateComponents, AStripePulsesOnItsAxisAndLeavesWithThePool) {
    Object& balloon = Object::create("Balloon");
    balloon.add<scaleV>();
    runFor(0.65f);
    EXPECT_EQ(balloon.scale.x, 1);
    EXPECT_NEAR(balloon.scale.y, 1.1f, 0.02f);

    balloon.hide();
    runFrames(1);
    balloon.show();
    // Hiding takes the component and its tween away, so the object comes back from hiding without
    // the pulse.
    EXPECT_FALSE(balloon.tryGet<scaleV>());
    EXPECT_FALSE(hasTween(balloon));
}

TEST(TemplateComponents, AnEffectOutlivesItsParentAndReturnsToThePoolEachTime) {
    defineTemplate("Puff", R"(<Object><DestroyObject Delay="0.5"/></Object>)");
    Object& piece = Object::create("Piece");
    const Ref<Object> effect = spawn("Puff", piece);
    runFrames(2);
    piece.destroy();
    // The parent is gone, yet the effect lives out its delay of 0.5 seconds: it is active after
    // 0.4 and in the pool after 0.6.
    runFor(0.4f);
    EXPECT_TRUE(effect->active());
    runFor(0.2f);
    EXPECT_TRUE(isInPool(effect));

    // The pool hands out the same object again, and its delay has to start afresh for it to return
    // a second time.
    EXPECT_EQ(Ref(ParticleSpawner::spawnAt("Puff", {1, 2, 0})), effect);
    runFor(0.6f);
    EXPECT_TRUE(isInPool(effect));
}

TEST(TemplateComponents, ARepeatedSoundKeepsItsBeatUntilItsObjectIsHidden) {
    Object& clock = make(R"(<s_playAudio audioClip="ding" AudioDelay="2" startDelay="1"/>)");
    runFor(1);
    EXPECT_EQ(audio::takeStarted().size(), 0u);
    runFor(2.2f);
    // The first sound comes just after the start delay of 1 second and the next 2 seconds later,
    // so both fall within this stretch.
    EXPECT_EQ(audio::takeStarted().size(), 2u);
    clock.hide();
    runFor(5);
    EXPECT_EQ(audio::takeStarted().size(), 0u);
}

TEST(TemplateComponents, ALoopComesBackWithTheSoundSwitch) {
    sounds().SwitchSoundStatus();
    make(R"(<AudioPlayOnAwake sound="fuse" loop="true"/>)");
    EXPECT_THAT(audio::takeStarted(), testing::IsEmpty());
    // The loop was made while the sound was off and started nothing. Switching the sound on starts
    // it without making the object again.
    sounds().SwitchSoundStatus();
    EXPECT_THAT(audio::takeStarted(), testing::ElementsAre("fuse"));
}

}  // namespace
}  // namespace puffmere
