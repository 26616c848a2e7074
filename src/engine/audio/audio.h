// Sound effects and music, by name. Without a device everything works alike, in silence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Markup;
}

namespace engine::audio {

// One playing of an effect.
enum class Voice { None = 0 };

struct Options {
    float volume = 1;
    float pitch = 1;
    float delay = 0;  // real seconds
    bool loop = false;
    bool music = false;  // it is heard also while effects are off
};

// An empty name plays nothing; an unknown one is a counted error.
Voice play(std::string_view sound, const Options& options = {});
// Has the device ready the sound for its first playing while frames go on, for one whose loading a frame would
// notice, such as a compressed tune that is played as a sound; an unknown name is a counted error.
void prepare(std::string_view sound);
void stop(Voice voice);
// Also while it waits for its delay.
bool isPlaying(Voice voice);

// Music that is already playing goes on undisturbed.
void playMusic(std::string_view sound, bool loop = true);
void stopMusic();
void pauseMusic();
void resumeMusic();
// Empty when none is playing or paused.
const std::string& currentMusic();
bool isMusicPlaying();

// While off, play() starts nothing but music; what is playing goes on.
void setEffectsEnabled(bool enabled);
void setMusicVolume(float volume);
void setMasterVolume(float volume);
float masterVolume();

bool exists(std::string_view sound);
float length(std::string_view sound);
// Reads a sound's name from a template, and complains there if it is unknown.
bool read(const Markup& markup, std::string_view attribute, std::string& sound);
// The effects and music started since the last call, oldest first.
std::vector<std::string> takeStarted();

}  // namespace engine::audio
