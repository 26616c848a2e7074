#include "engine/sdl/mixer.h"

#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <future>
#include <map>
#include <ranges>
#include <string>

#include "engine/core/log.h"
#include "engine/core/thread_lag.h"
#include "engine/sdl/handle.h"

namespace engine {
namespace {

constexpr int sampleRate = 44100, stereo = 2, bufferFrames = 1024;
constexpr int channelCount = 32;
constexpr int musicFadeInMs = 150;
// Each pitch is a resampled copy, so pitches are rounded to quarter tones.
constexpr float pitchStepsPerOctave = 24;

using Chunk = Handle<Mix_Chunk, Mix_FreeChunk>;

int mixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME); }

Chunk repitched(const Mix_Chunk& source, float pitch) {
    const Handle<SDL_AudioStream, SDL_FreeAudioStream> stream{SDL_NewAudioStream(
        AUDIO_S16SYS, stereo, static_cast<int>(sampleRate * pitch), AUDIO_S16SYS, stereo, sampleRate)};
    if (!stream) return {};
    SDL_AudioStreamPut(stream.get(), source.abuf, static_cast<int>(source.alen));
    SDL_AudioStreamFlush(stream.get());
    const int size = SDL_AudioStreamAvailable(stream.get());
    auto* samples = static_cast<Uint8*>(SDL_malloc(size));
    SDL_AudioStreamGet(stream.get(), samples, size);
    Chunk chunk{Mix_QuickLoad_RAW(samples, size)};
    if (chunk) chunk->allocated = 1;  // hands the samples over to the chunk
    return chunk;
}

class Mixer final : public audio::Output {
public:
    Mixer() {
        Mix_AllocateChannels(channelCount);
        audio::setOutput(this);
    }

    ~Mixer() override {
        audio::setOutput(nullptr);
        preparing_.clear();
        chunks_.clear();
        music_.reset();
        Mix_CloseAudio();
        // The next device opens anew, with the driver that is asked for then.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void play(audio::Voice voice, const std::filesystem::path& file, const audio::Options& options) override {
        const float octaves = std::log2(std::clamp(options.pitch, 0.25f, 4.f));
        Mix_Chunk* sound = chunk(file, static_cast<int>(std::lround(octaves * pitchStepsPerOctave)));
        const int channel = Mix_GroupAvailable(-1);
        if (!sound || channel < 0) return;
        Mix_Volume(channel, mixerVolume(options.volume));
        Mix_PlayChannel(channel, sound, options.loop ? -1 : 0);
        voices_[channel] = voice;
    }

    // Decoding a compressed sound whole, as a sound to play is, takes as long as a frame: a thread does it.
    void prepare(const std::filesystem::path& file) override {
        if (chunks_.contains({file, 0}) || preparing_.contains(file)) return;
        preparing_.emplace(file, std::async(std::launch::async, [file] {
                               engine::lagBeforeJob();
                               return Chunk{Mix_LoadWAV(file.c_str())};
                           }));
    }

    void stop(audio::Voice voice) override {
        for (int channel = 0; channel < channelCount; ++channel) {
            if (voices_[channel] == voice) Mix_HaltChannel(channel);
        }
    }

    void playMusic(const std::filesystem::path& file, bool loop) override {
        music_.reset(Mix_LoadMUS(file.c_str()));
        if (!music_) return reportError("cannot load {}: {}", file.string(), SDL_GetError());
        Mix_FadeInMusic(music_.get(), loop ? -1 : 1, musicFadeInMs);
        Mix_ResumeMusic();
    }

    void stopMusic() override { music_.reset(); }
    void setMusicPaused(bool paused) override { paused ? Mix_PauseMusic() : Mix_ResumeMusic(); }

    void setVolumes(float effects, float music) override {
        Mix_MasterVolume(mixerVolume(effects));
        Mix_VolumeMusic(mixerVolume(music));
    }

private:
    Mix_Chunk* chunk(const std::filesystem::path& file, int pitchSteps) {
        const auto [entry, isNew] = chunks_.try_emplace({file, pitchSteps});
        Chunk& sound = entry->second;
        if (isNew && pitchSteps == 0) {
            if (const auto prepared = preparing_.find(file); prepared != preparing_.end()) {
                sound = prepared->second.get();
                preparing_.erase(prepared);
            } else {
                sound.reset(Mix_LoadWAV(file.c_str()));
            }
            if (!sound) reportError("cannot load {}: {}", file.string(), SDL_GetError());
        } else if (isNew) {
            if (const Mix_Chunk* plain = chunk(file, 0)) {
                sound = repitched(*plain, std::exp2(pitchSteps / pitchStepsPerOctave));
            }
        }
        return sound.get();
    }

    std::map<std::pair<std::filesystem::path, int>, Chunk> chunks_;
    std::map<std::filesystem::path, std::future<Chunk>> preparing_;
    Handle<Mix_Music, Mix_FreeMusic> music_;
    std::array<audio::Voice, channelCount> voices_{};
};

// The system's sound library writes its search for a device to the terminal, each step headed as an error, when there
// is none to find, as on a machine without a sound card. What it writes while the device opens goes to the log at the
// debug level instead, and the game says in one line of its own that it plays without sound.
class HeldStandardError {
public:
    HeldStandardError() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        if (file_ && saved_ >= 0) dup2(fileno(file_), STDERR_FILENO);
    }
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;
    ~HeldStandardError() {
        restore();
        if (file_) std::fclose(file_);
    }

    // Ends the holding, and gives what was written meanwhile.
    std::string release() {
        restore();
        std::string text;
        if (!file_) return text;
        std::rewind(file_);
        char buffer[4096];
        for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, read);
        return text;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    std::FILE* file_;
    int saved_;
};

std::unique_ptr<audio::Output> openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    // SDL chooses its sample converters at the first conversion, unguarded; the mixer's thread converts music while
    // sounds load here, so a sound's load could find no converter. The first conversion is made here, alone.
    SDL_AudioCVT firstConversion;
    SDL_BuildAudioCVT(&firstConversion, AUDIO_S16SYS, 1, sampleRate / 2, AUDIO_F32SYS, stereo, sampleRate);
    if (Mix_OpenAudioDevice(sampleRate, AUDIO_S16SYS, stereo, bufferFrames, nullptr, 0) != 0) {
        // A later attempt, with another driver, starts from nothing.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<Mixer>();
}

}  // namespace

std::unique_ptr<audio::Output> openSoundDevice() {
    HeldStandardError held;
    auto device = openMixer();
    const std::string said = held.release();
    for (const auto line : std::views::split(std::string_view(said), '\n')) {
        if (!line.empty()) logDebug("the sound library: {}", std::string_view(line.begin(), line.end()));
    }
    if (!device) logInfo("no sound device can be opened, so the game plays without sound: {}", SDL_GetError());
    return device;
}

}  // namespace engine
