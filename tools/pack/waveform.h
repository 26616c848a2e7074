// Sound in memory, and the measuring and mending that gives every sound the same finish.
#pragma once

#include "pack/host.h"

namespace pack {

inline constexpr int sampleRate = 44100;

float fromDecibels(double decibels);

struct Waveform {
    static Waveform load(const fs::path& file, int channels);
    // Runs sox effects on nothing, so the first must be one that makes sound.
    static Waveform synthesise(const std::vector<std::string>& effects);
    // Plays an ABC score.
    static Waveform perform(std::string_view score, int channels);
    void save(const fs::path& file) const;

    double seconds() const;
    float peak() const;
    // The root mean square of the loudest stretch of that length.
    float loudness(double windowSeconds) const;

    void apply(const std::vector<std::string>& soxEffects);
    void amplify(float gain);
    // Turns the peaks above the ceiling down, each over a few milliseconds before and after it, so that nothing clicks.
    void limit(float ceiling);
    void mix(const Waveform& other);
    // Drops the silence at the end and fades the last moment, so that the sound stops without a click.
    void trim();
    // Makes a loop of a steady sound, by fading its end into its start.
    void blendEnds();
    // Makes a loop of music: what rings on after `loopSeconds` is laid over the start.
    void wrapAt(double loopSeconds);

    int channels = 1;
    std::vector<float> samples;  // Interleaved.
};

}  // namespace pack
