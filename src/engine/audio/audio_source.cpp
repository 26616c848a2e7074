/*
 * Ties one voice of the audio system to an object's enabling and disabling, with the sound and its
 * options read from markup.
 */
#include "engine/audio/audio_source.h"

namespace engine {

REGISTER_COMPONENT(AudioSource);

void AudioSource::configure(const Markup& markup) {
    audio::read(markup, "sound", sound);
    markup.read("volume", options.volume);
    markup.read("pitch", options.pitch);
    markup.read("delay", options.delay);
    markup.read("loop", options.loop);
    markup.read("music", options.music);
    markup.read("autoplay", autoplay);
}

void AudioSource::play() {
    // The source remembers one voice, so the old one must end before its number is lost.
    stop();
    voice_ = audio::play(sound, options);
}

void AudioSource::onEnable() {
    if (autoplay) play();
}

void AudioSource::onDisable() {
    // A sound without a loop plays out after the disabling.
    if (options.loop) stop();
}

}  // namespace engine
