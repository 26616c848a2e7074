/*
 * Keeps the two switches in memory, stores them inverted and applies them to the audio engine.
 * Effects are gated through audio::setEffectsEnabled, while music goes through
 * playBackgroundMusic, which tests music_ itself. Both switches start as on, until the stored
 * values are read.
 */
#include "core/sound_switches.h"

#include "engine/audio/audio.h"
#include "engine/storage/preferences.h"

namespace puffmere {
namespace {

// Despite their names, both keys store 1 for off.
const IntPref soundIsOff{"isSoundEnabled"};
const IntPref musicIsOff{"isMusicEnabled"};

}  // namespace

SoundSwitches& sounds() {
    static PerRun<SoundSwitches> switches;
    return *switches;
}

void SoundSwitches::readSwitches() {
    sound_ = soundIsOff.get() == 0;
    music_ = musicIsOff.get() == 0;
    audio::setEffectsEnabled(sound_);
}

void SoundSwitches::initAudioStatus() {
    readSwitches();
    playBackgroundMusic();
}

void SoundSwitches::SwitchSoundStatus() {
    sound_ = !sound_;
    // Turning effects off makes sound_ false and stores 1, which readSwitches takes as off.
    soundIsOff.set(!sound_);
    audio::setEffectsEnabled(sound_);
    OnSoundStatusChanged.raise(sound_);
}

void SoundSwitches::SwitchMusicStatus() {
    music_ = !music_;
    musicIsOff.set(!music_);
    playBackgroundMusic();
}

void SoundSwitches::setBackgroundMusic(std::string_view sound) {
    background_ = sound;
    playBackgroundMusic();
}

// A stop leaves background_ as it is, so switching music on again plays the track last chosen.
void SoundSwitches::playBackgroundMusic() {
    if (music_)
        audio::playMusic(background_);
    else
        stopBackgroundMusic();
}

void SoundSwitches::stopBackgroundMusic() { audio::stopMusic(); }

void SoundSwitches::StopSoundWhenPlayVideo(bool play) {
    readSwitches();
    if (play)
        playBackgroundMusic();
    else
        stopBackgroundMusic();
}

void SoundSwitches::PlayBtnSound() { audio::play(tapSound); }

void SoundSwitches::PlaySoundClip(std::string_view clip) {
    if (!clip.empty()) audio::play(clip);
}

}  // namespace puffmere
