#include "engine/audio/audio.h"

#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/sdl/mixer.h"
#include "support/test.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Audio, EffectsAreRecordedWhenTheyStartAndLastTheirLength) {
    const audio::Voice late = audio::play("coin", {.pitch = 0.5f, .delay = 0.5f});
    audio::stop(audio::play("pop-1", {.delay = 0.1f}));
    audio::play("button");
    EXPECT_THAT(audio::takeStarted(), ElementsAre("button"));
    Time::scale = 0;
    runFor(0.5f + audio::length("coin") * 1.5f);
    EXPECT_THAT(audio::takeStarted(), ElementsAre("coin"));
    EXPECT_TRUE(audio::isPlaying(late));
    runFor(audio::length("coin") + Time::step);
    EXPECT_FALSE(audio::isPlaying(late));
}

TEST(Audio, SwitchedOffItPlaysNothingButStillKnowsAWrongName) {
    audio::setEffectsEnabled(false);
    audio::play("button");
    audio::play("no-such-sound");
    EXPECT_THAT(audio::takeStarted(), IsEmpty());
    EXPECT_EQ(takeErrors(), 1);
}

TEST(Audio, MusicIsNotRestartedAndAJingleEnds) {
    audio::playMusic("music-map");
    audio::pauseMusic();
    audio::playMusic("music-map");
    EXPECT_TRUE(audio::isMusicPlaying());
    audio::playMusic("music-win", false);
    EXPECT_THAT(audio::takeStarted(), ElementsAre("music-map", "music-win"));
    EXPECT_GT(audio::length("music-map"), 45);
    runFor(audio::length("music-win") + 0.1f);
    EXPECT_FALSE(audio::isMusicPlaying());
}

TEST(Audio, ASourcesLoopEndsWithItsObject) {
    defineTemplate("Fan", R"(<Object><AudioSource sound="button" loop="true" autoplay="true"/></Object>)");
    AudioSource& fan = instantiate("Fan").get<AudioSource>();
    runFor(5);
    EXPECT_TRUE(fan.isPlaying());
    fan.object().hide();
    EXPECT_FALSE(fan.isPlaying());
}

TEST(Audio, TheDeviceLoadsWhatTheBuildMakesAndIsOptional) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", true);
    EXPECT_EQ(openSoundDevice(), nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", true);
    const auto device = openSoundDevice();
    ASSERT_NE(device, nullptr);
    audio::playMusic("music-map");
    for (int voices = 0; voices < 40; ++voices) audio::play("coin", {.pitch = 1 + voices % 3 * 0.2f});
}

}  // namespace
}  // namespace puffmere
