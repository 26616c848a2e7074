/*
 * Plays sounds by name, lets time pass with runFor() and reads back what started, what still plays
 * and which errors arose. takeStarted() empties its list, so each call shows only what began since
 * the one before. The last two tests open a real sound device instead, steering SDL to a driver
 * through its environment variable.
 */
#include "engine/audio/audio.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/core/paths.h"
#include "engine/sdl/mixer.h"
#include "support/test.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Audio, EffectsAreRecordedWhenTheyStartAndLastTheirLength) {
    // At half pitch the coin lasts twice its length L, from 0.5 to 0.5 + 2L. The first run ends at
    // 0.5 + 1.5L, when it still sounds, and the second a step after 0.5 + 2.5L, when it does not.
    const audio::Voice late = audio::play("coin", {.pitch = 0.5f, .delay = 0.5f});
    // Stopped before its delay is over, this voice never starts and so is never recorded.
    audio::stop(audio::play("pop-1", {.delay = 0.1f}));
    audio::play("button");
    EXPECT_THAT(audio::takeStarted(), ElementsAre("button"));
    // With the scale at zero, the coin can start and end only if voices run on regardless of it.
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
    // The map music was paused and asked for again, yet stands here once: it went on instead of
    // starting anew.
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
    // Readied while it may still be decoding, and twice, it plays as one that was not.
    audio::prepare("music-win");
    audio::prepare("music-win");
    audio::play("music-win", {.music = true});
    audio::prepare("music-win");
    audio::play("music-win", {.music = true});
    EXPECT_EQ(takeErrors(), 0);
    audio::prepare("no-such-sound");
    EXPECT_EQ(takeErrors(), 1);
}

// With no device to find (here an empty configuration of the system's sound library), the library's search stays off
// the terminal, where a player would read it as the game's errors, and the game goes on silently.
TEST(Audio, WithoutASoundCardTheGameIsSilentAndTheTerminalHearsNothingOfIt) {
    const auto config = dataFolder() / "sound.conf";
    std::ofstream{config};
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Copied, since the setenv below may make the pointer from getenv invalid.
    const std::string before = driver ? driver : "";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);

    std::FILE* terminal = std::tmpfile();
    ASSERT_NE(terminal, nullptr);
    const int saved = dup(STDERR_FILENO);
    // Flushing before each switch keeps earlier text out of the file and the search's own text in
    // it. The switch is made on the descriptor, so it also catches what a library writes to
    // stderr.
    std::fflush(stderr);
    dup2(fileno(terminal), STDERR_FILENO);
    const auto device = openSoundDevice();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::rewind(terminal);
    std::string said(4096, '\0');
    said.resize(std::fread(said.data(), 1, said.size(), terminal));
    std::fclose(terminal);

    unsetenv("ALSA_CONFIG_PATH");
    before.empty() ? unsetenv("SDL_AUDIODRIVER") : setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    EXPECT_EQ(device, nullptr);
    EXPECT_THAT(said, testing::Not(testing::HasSubstr("ALSA lib")));
}

}  // namespace
}  // namespace puffmere
