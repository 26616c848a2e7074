/*
 * Makes sounds with command line tools and shapes them in memory. Whatever comes in or is changed
 * by an effect passes through one sox call that writes raw floats to a scratch file, which is then
 * copied into the samples. Measuring, limiting, mixing and looping work on those samples directly.
 * They are interleaved, so lengths are kept to whole frames, one sample per channel, or the
 * channels would change places.
 */
#include "pack/waveform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pack/text.h"

namespace pack {
namespace {

using Words = std::vector<std::string>;

constexpr const char* soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// With -R, noise and dither are the same in every run.
const Words sox = {"sox", "-R", "-V1"};

// Raw data has no header, so sox must be told type, rate and channels. Reading and writing share
// this description, which keeps both in step with the float vector.
Words rawFormat(int channels) {
    return {"-t", "f32", "-r", std::to_string(sampleRate), "-c", std::to_string(channels)};
}

// The order is fixed by sox: the input, then the options of the output before its file name, then
// the effects. A sound left without a single sample fails here, before any caller can measure it.
Waveform throughSox(const Words& input, const Words& effects, int channels) {
    const ScratchFolder scratch;
    run(sox + input + rawFormat(channels) + Words{scratch / "out"} + effects);
    const std::string bytes = readFile(scratch / "out");
    Waveform wave{channels, std::vector<float>(bytes.size() / sizeof(float))};
    if (wave.samples.empty()) fail("the sound is empty");
    std::memcpy(wave.samples.data(), bytes.data(), wave.samples.size() * sizeof(float));
    return wave;
}

// This also writes the file, so it has to be evaluated before sox runs, and the folder has to last
// until sox is done.
Words asSoxInput(const Waveform& wave, const fs::path& file) {
    writeFile(file, {reinterpret_cast<const char*>(wave.samples.data()), wave.samples.size() * sizeof(float)});
    return rawFormat(wave.channels) + Words{file};
}

// Rounds to frames before multiplying by the channels, so the result never splits a frame: 0.01 s
// is 441 frames, or 882 samples in stereo.
size_t samplesIn(double seconds, int channels) { return std::lround(seconds * sampleRate) * channels; }

}  // namespace

// Every 20 dB is a factor of ten in amplitude, so -20 gives 0.1 and -46 about 0.005.
float fromDecibels(double decibels) { return static_cast<float>(std::pow(10, decibels / 20)); }

Waveform Waveform::load(const fs::path& file, int channels) { return throughSox({file}, {}, channels); }

Waveform Waveform::synthesise(const Words& effects) {
    // "-n" is the empty input of sox. It has no file to take a rate from, so the rate is given
    // here.
    return throughSox({"-r", std::to_string(sampleRate), "-n"}, effects, 1);
}

Waveform Waveform::perform(std::string_view score, int channels) {
    const ScratchFolder scratch;
    writeFile(scratch / "score.abc", score);
    const std::string report = run({"abc2midi", scratch / "score.abc", "-o", scratch / "score.mid"});
    // It reports a bad note or a bar of the wrong length, and succeeds all the same.
    if (report.find("Error") != report.npos || report.find("time units") != report.npos) fail("{}", trimmed(report));
    // It starts a sound system even to write a file, unless told of one that plays nowhere.
    run({"env", "SDL_AUDIODRIVER=dummy", "fluidsynth", "-niq", "-r", std::to_string(sampleRate), "-g", "0.3", "-O",
         "float", "-o", "synth.reverb.room-size=0.5", "-o", "synth.chorus.active=0", "-F", scratch / "score.wav",
         soundFont, scratch / "score.mid"});
    // Loading goes through sox again, which brings the rendered score to the wanted number of
    // channels.
    return load(scratch / "score.wav", channels);
}

void Waveform::save(const fs::path& file) const {
    const ScratchFolder scratch;
    // These describe the output, so they stand between the input and the file name: a compression
    // level for Ogg, 16 bit samples for everything else.
    const Words encoding = file.extension() == ".ogg" ? Words{"-C", "4"} : Words{"-b", "16"};
    run(sox + asSoxInput(*this, scratch / "in") + encoding + Words{file});
}

double Waveform::seconds() const { return static_cast<double>(samples.size()) / channels / sampleRate; }

float Waveform::peak() const {
    float highest = 0;
    for (const float sample : samples) highest = std::max(highest, std::abs(sample));
    return highest;
}

// Keeps a running sum of squares, adding the newest sample and taking off the one that leaves the
// window, so the cost does not grow with the window. The sum is divided by the full window even
// for a shorter sound: a steady 0.5 that fills half of it measures about 0.35. The window must
// come to at least one frame, since it is the divisor.
float Waveform::loudness(double windowSeconds) const {
    const size_t window = samplesIn(windowSeconds, channels);
    double energy = 0, most = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        energy += samples[i] * samples[i];
        if (i >= window) energy -= samples[i - window] * samples[i - window];
        most = std::max(most, energy);
    }
    return static_cast<float>(std::sqrt(most / static_cast<double>(window)));
}

void Waveform::apply(const Words& soxEffects) {
    const ScratchFolder scratch;
    *this = throughSox(asSoxInput(*this, scratch / "in"), soxEffects, channels);
}

void Waveform::amplify(float gain) {
    for (float& sample : samples) sample *= gain;
}

void Waveform::limit(float ceiling) {
    const auto width = static_cast<size_t>(channels);
    const size_t frames = samples.size() / width;
    const size_t attack = samplesIn(0.005, 1), release = samplesIn(0.05, 1);
    // One gain per frame, the lowest that any of its channels needs, so that all channels are
    // turned down together and the sound keeps its place between them. A ceiling of 0.5 and a
    // sample of 0.8 allow 0.625.
    std::vector<float> allowed(frames, 1);
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > ceiling)
            allowed[i / width] = std::min(allowed[i / width], ceiling / std::abs(samples[i]));
    }
    // The gain reaches what a peak allows by the peak, falling towards it over the attack and rising after it over
    // the release.
    std::vector<float> gain(frames, 1);
    for (size_t frame = 0; frame < frames; ++frame) {
        if (allowed[frame] == 1) continue;
        // Starts at the first frame when the peak comes sooner than the attack is long, as the
        // unsigned difference would wrap around.
        for (size_t before = frame >= attack ? frame - attack : 0; before <= frame; ++before) {
            const float share = static_cast<float>(frame - before) / static_cast<float>(attack);
            // The share is 1 a full attack before the peak and 0 at the peak, so an allowed gain
            // of 0.5 is approached through 0.75 halfway. Where the slopes of several peaks
            // overlap, the lowest wins.
            gain[before] = std::min(gain[before], allowed[frame] + (1 - allowed[frame]) * share);
        }
    }
    // Goes forward, because each frame builds on the already lowered one before it. The gain may
    // climb by 1/2205 a frame, so the way back from 0.625 takes about 827 frames. As the minimum
    // only lowers, no peak gets above its allowed gain again.
    for (size_t frame = 1; frame < frames; ++frame)
        gain[frame] = std::min(gain[frame], gain[frame - 1] + 1.f / static_cast<float>(release));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] *= gain[i / width];
}

void Waveform::mix(const Waveform& other) {
    // A longer partner extends this sound with silence first. Samples are added one to one, so
    // both need the same number of channels, and sums above 1 are left for the caller to deal
    // with.
    samples.resize(std::max(samples.size(), other.samples.size()));
    for (size_t i = 0; i < other.samples.size(); ++i) samples[i] += other.samples[i];
}

void Waveform::trim() {
    // The threshold is relative, about a two-hundredth of the peak, so a quiet sound keeps its
    // tail. A wave of zeros has a threshold of zero and ends up empty.
    const float silence = peak() * fromDecibels(-46);
    while (!samples.empty() && std::abs(samples.back()) <= silence) samples.pop_back();
    // The loop above drops single samples and may stop inside a frame: 7 left in stereo become 6.
    samples.resize(samples.size() - samples.size() % channels);
    const size_t fade = std::min(samplesIn(0.01, channels), samples.size());
    // Counts from the end, so the very last sample becomes zero and the gain rises towards the
    // earlier ones.
    for (size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

void Waveform::blendEnds() {
    // The overlap is 0.1 s, or a quarter of a sound shorter than 0.4 s.
    const size_t overlap = samplesIn(std::min(0.1, seconds() / 4), channels);
    const size_t length = samples.size() - overlap;
    for (size_t i = 0; i < overlap; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(overlap);
        // The squares of the two gains add up to 1, which keeps the power of unrelated noise even
        // through the blend. At the first sample only the old end counts, namely the sample that
        // followed the last one kept, so the jump back to the start continues the sound.
        samples[i] = samples[i] * std::sqrt(share) + samples[length + i] * std::sqrt(1 - share);
    }
    samples.resize(length);
}

void Waveform::wrapAt(double loopSeconds) {
    const size_t length = samplesIn(loopSeconds, channels);
    // The modulo lays a tail longer than the loop over it several times, and since the length is
    // whole frames, each sample lands on its own channel. The loop must not be of zero length. A
    // sound shorter than the loop is filled up with silence.
    for (size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
    samples.resize(length);
}

}  // namespace pack
