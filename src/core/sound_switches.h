// The player's switches for sound effects and music, and the background music. audio::play obeys the first by itself.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

class SoundSwitches {
public:
    static constexpr std::string_view tapSound = "button";
    // The level's music, and that of the title and the map.
    static constexpr std::string_view NormalBGSound = "music-level";
    static constexpr std::string_view SpecialBGSound = "music-map";
    static constexpr std::string_view levelCompleteSound = "music-win";

    // With whether effects are on now.
    Event<bool> OnSoundStatusChanged;

    bool isSoundEnabled() const { return sound_; }
    bool isMusicEnabled() const { return music_; }

    // Reads the stored switches and starts the music accordingly.
    void initAudioStatus();
    void SwitchSoundStatus();
    void SwitchMusicStatus();

    void ChangeBGSound(bool normal) { setBackgroundMusic(normal ? NormalBGSound : SpecialBGSound); }
    // Plays it if music is on, and from the moment that it is switched on.
    void setBackgroundMusic(std::string_view sound);
    // Only says what playBackgroundMusic is to play.
    void chooseBackgroundMusic(std::string_view sound) { background_ = sound; }
    void playBackgroundMusic();
    void stopBackgroundMusic();
    // With false before a video, with true after it.
    void StopSoundWhenPlayVideo(bool play);

    void PlayBtnSound();
    // An empty clip plays nothing.
    void PlaySoundClip(std::string_view clip);
    // Effects keep the loudness that the build gave them, so a volume asked for changes nothing.
    void SetSoundVolume(float /*volume*/) {}

private:
    void readSwitches();

    bool sound_ = true;
    bool music_ = true;
    std::string background_{SpecialBGSound};
};

SoundSwitches& sounds();

}  // namespace puffmere
