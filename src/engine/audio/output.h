// What the audio system needs of a sound device.
#pragma once

#include <filesystem>

#include "engine/audio/audio.h"

namespace engine::audio {

class Output {
public:
    virtual ~Output() = default;

    // Readies a sound for its first playing, away from the frame.
    virtual void prepare(const std::filesystem::path&) {}
    virtual void play(Voice voice, const std::filesystem::path& file, const Options& options) = 0;
    virtual void stop(Voice voice) = 0;
    virtual void playMusic(const std::filesystem::path& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicPaused(bool paused) = 0;
    virtual void setVolumes(float effects, float music) = 0;
};

// Null for silence. The output must stay alive until it is replaced.
void setOutput(Output* output);

}  // namespace engine::audio
