/*
 * Keeps account of what is sounding by the real clock, and tells the output, if there is one, what
 * to do. An effect enters the list of playings in play(), starts there or in a later frame once
 * its delay is over, and leaves the list when its time is up or it is stopped. Music is kept
 * apart, as one name with an optional end and pause time. The output is never asked whether a
 * sound has ended, so the answers are the same without one.
 */
#include "engine/audio/audio.h"

#include <deque>

#include "engine/audio/output.h"
#include "engine/audio/sound_file.h"
#include "engine/core/markup.h"
#include "engine/core/run_state.h"
#include "engine/core/time.h"
#include "engine/scene/application.h"

namespace engine::audio {
namespace {

// Nobody reads the record in a real game, so it must not grow for ever.
constexpr std::size_t recordLimit = 4096;

// One effect from the call of play() to its end, the wait for its delay included.
struct Playing {
    Voice voice;
    const SoundFile* sound;
    Options options;
    double startsAt;
    bool started = false;

    bool over() const {
        // A sound of 3 seconds at pitch 1.5 that starts at 10 is over at 12. One that has not
        // started is never over, and a looping one leaves only through stop().
        return started && !options.loop && Time::reached(startsAt + sound->seconds / options.pitch, Clock::Real);
    }
};

struct State {
    State();

    Output* output = nullptr;
    std::vector<Playing> playing;
    std::deque<const SoundFile*> record;  // lookups are kept for good, so these stay valid
    // Raised before use, so the first voice is 1 and no playing gets the 0 of Voice::None.
    int lastVoice = 0;
    bool effectsEnabled = true;
    float masterVolume = 1;
    float musicVolume = 1;
    std::string music;
    // Empty for looping music, which has no end of its own.
    std::optional<double> musicEndsAt;
    std::optional<double> musicPausedAt;
};

State& state() {
    static PerRun<State> state(Reach::Process);
    return *state;
}

const SoundFile* require(std::string_view name) {
    const SoundFile* sound = findSoundFile(name);
    // An empty name is a valid way to ask for no sound, so it is not reported.
    if (!sound && !name.empty()) reportError("there is no sound \"{}\"", name);
    return sound;
}

void note(const SoundFile& sound) {
    state().record.push_back(&sound);
    if (state().record.size() > recordLimit) state().record.pop_front();
}

// Called by play() and again in each frame; the started flag sees to it that a sound is noted and
// sent to the output once.
void startIfDue(Playing& playing) {
    if (playing.started || !Time::reached(playing.startsAt, Clock::Real)) return;
    playing.started = true;
    note(*playing.sound);
    if (state().output) state().output->play(playing.voice, playing.sound->path, playing.options);
}

void advance() {
    State& s = state();
    // A delayed sound whose whole span fell between two frames has not started yet, so it survives
    // this and is still started below.
    std::erase_if(s.playing, [](const Playing& playing) { return playing.over(); });
    for (Playing& playing : s.playing) startIfDue(playing);
    // The clock runs on during a pause, so the end time counts for nothing until resumeMusic() has
    // moved it.
    if (s.musicEndsAt && !s.musicPausedAt && Time::reached(*s.musicEndsAt, Clock::Real)) stopMusic();
}

State::State() { Application::frameBegan.subscribe(forever(), advance); }

void applyVolumes() {
    const State& s = state();
    // A master volume of 0.5 and a music volume of 0.4 give effects 0.5 and music 0.2.
    if (s.output) s.output->setVolumes(s.masterVolume, s.masterVolume * s.musicVolume);
}

}  // namespace

void setOutput(Output* output) {
    state().output = output;
    // A new output knows nothing of the volumes set before it came.
    applyVolumes();
}

Voice play(std::string_view name, const Options& options) {
    State& s = state();
    const SoundFile* sound = require(name);
    // The name is looked up first, so an unknown one is reported even while effects are off.
    if (!sound || !(s.effectsEnabled || options.music)) return Voice::None;
    const Voice voice{++s.lastVoice};
    s.playing.push_back({voice, sound, options, Time::now(Clock::Real) + options.delay});
    // Without a delay the sound is due now and need not wait for the next frame.
    startIfDue(s.playing.back());
    return voice;
}

void prepare(std::string_view name) {
    const SoundFile* sound = require(name);
    if (sound && state().output) state().output->prepare(sound->path);
}

void stop(Voice voice) {
    State& s = state();
    const bool found = std::erase_if(s.playing, [&](const Playing& playing) { return playing.voice == voice; }) > 0;
    // Voice::None and voices that have ended match nothing, so the output does not hear of them.
    if (found && s.output) s.output->stop(voice);
}

bool isPlaying(Voice voice) {
    // Ended sounds are removed when a frame begins, so one may count as playing until then.
    return std::ranges::any_of(state().playing, [&](const Playing& playing) { return playing.voice == voice; });
}

void playMusic(std::string_view name, bool loop) {
    State& s = state();
    // The same name again only lifts a pause, and `loop` is then ignored.
    if (name == s.music) return resumeMusic();
    // Comes before the lookup, so an empty or unknown name also ends the music that was playing.
    stopMusic();
    const SoundFile* sound = require(name);
    if (!sound) return;
    s.music = name;
    if (!loop) s.musicEndsAt = Time::now(Clock::Real) + sound->seconds;
    note(*sound);
    if (s.output) s.output->playMusic(sound->path, loop);
}

void stopMusic() {
    State& s = state();
    s.music.clear();
    s.musicEndsAt = s.musicPausedAt = std::nullopt;
    if (s.output) s.output->stopMusic();
}

void pauseMusic() {
    State& s = state();
    // A second pause must not overwrite the time of the first, from which resumeMusic() measures.
    if (!isMusicPlaying()) return;
    s.musicPausedAt = Time::now(Clock::Real);
    if (s.output) s.output->setMusicPaused(true);
}

void resumeMusic() {
    State& s = state();
    if (!s.musicPausedAt) return;
    // Music due to end at 100, paused at 90 and resumed at 95, now ends at 105.
    if (s.musicEndsAt) *s.musicEndsAt += Time::now(Clock::Real) - *s.musicPausedAt;
    s.musicPausedAt.reset();
    if (s.output) s.output->setMusicPaused(false);
}

const std::string& currentMusic() { return state().music; }
bool isMusicPlaying() { return !state().music.empty() && !state().musicPausedAt; }

void setEffectsEnabled(bool enabled) { state().effectsEnabled = enabled; }

void setMusicVolume(float volume) {
    state().musicVolume = volume;
    applyVolumes();
}

void setMasterVolume(float volume) {
    state().masterVolume = volume;
    applyVolumes();
}

float masterVolume() { return state().masterVolume; }

bool exists(std::string_view name) { return findSoundFile(name) != nullptr; }

float length(std::string_view name) {
    const SoundFile* sound = require(name);
    return sound ? sound->seconds : 0;
}

bool read(const Markup& markup, std::string_view attribute, std::string& name) {
    if (!markup.read(attribute, name)) return false;
    // An unknown name is complained of but still kept in `name`, and the result is still true.
    if (!name.empty() && !exists(name)) markup.complain(fmt::format("there is no sound \"{}\"", name));
    return true;
}

std::vector<std::string> takeStarted() {
    // The exchange leaves an empty record behind, so each start is handed out once.
    std::vector<std::string> names;
    for (const SoundFile* sound : std::exchange(state().record, {})) names.push_back(sound->name);
    return names;
}

}  // namespace engine::audio
