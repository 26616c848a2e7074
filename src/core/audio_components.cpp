/*
 * Starts sounds when a component is enabled, when an animation clip signals or when code asks. The
 * components take their settings from markup, and two of them subscribe to clip events on
 * creation. A voice is kept where something may have to stop it later, as with a loop; other
 * sounds run to their end.
 */
#include "core/audio_components.h"

#include "core/sound_switches.h"
#include "engine/render/animator.h"
#include "engine/render/graphic.h"

namespace puffmere {
namespace {

void readSound(const Markup& markup, std::string_view attribute, std::string& sound) {
    if (markup.read(attribute, sound) && !audio::exists(sound))
        markup.complain(fmt::format("there is no sound \"{}\"", sound));
}

// Lets the clips of the component's object call it through an event of that name.
void onClipEvent(Component& owner, std::string_view name, Callback call) {
    // The listener keeps the name as a view, so the text must outlive it; the callers pass
    // literals. An object without an animator gets no listener.
    if (auto* animator = owner.object().tryGet<Animator>())
        owner.listen(animator->signalled, [name, call = std::move(call)](const auto& signal) {
            if (signal == name) call();
        });
}

}  // namespace

REGISTER_COMPONENT(AudioPlayOnAwake);
REGISTER_COMPONENT(s_playAudio);
REGISTER_COMPONENT(PlaySounds);
REGISTER_COMPONENT(playAudios);

void AudioPlayer::PlayAudio(std::string_view clip, bool doPlayInLoop) {
    // Even a single sound ends the running loop. Its own voice is not kept, so StopAudio cannot
    // reach it.
    StopAudio();
    const audio::Voice voice = audio::play(clip, {.loop = doPlayInLoop});
    if (doPlayInLoop) loop_ = voice;
}

void AudioPlayer::StopAudio() { audio::stop(std::exchange(loop_, audio::Voice::None)); }

void AudioPlayOnAwake::configure(const Markup& markup) {
    readSound(markup, "sound", sound_);
    markup.read("loop", loop_);
}

void AudioPlayOnAwake::onCreate() {
    listenWhileLive(sounds().OnSoundStatusChanged, [this](bool) { play(); });
}

void AudioPlayOnAwake::play() {
    // Enabling and each change of the switch come through here, so the old voice must go before
    // another starts.
    audio::stop(voice_);
    voice_ = audio::play(sound_, {.loop = loop_});
}

void s_playAudio::configure(const Markup& markup) {
    readSound(markup, "audioClip", audioClip);
    markup.read("loopingEnabled", loopingEnabled);
    markup.read("PlayOneShot", PlayOneShot);
    markup.read("PlayDelay", PlayDelay);
    markup.read("PlayAudio", PlayAudio);
    markup.read("AudioDelay", AudioDelay);
    markup.read("startDelay", startDelay);
}

void s_playAudio::onCreate() {
    onClipEvent(*this, "PlayAudioFish", [this] { PlayAudioFish(); });
    onClipEvent(*this, "PlayAudioTrempoline", [this] { PlayAudioTrempoline(); });
}

void s_playAudio::onEnable() {
    if (!sounds().isSoundEnabled()) return;
    // The first match wins. With only a clip given, both delays are 0 and PlayAudio is true, so
    // the middle case plays it once. An AudioDelay of 4 with a startDelay of 1 leads to the
    // repeating call with 1.1 and 4.
    if (PlayOneShot)
        audio::play(audioClip);
    else if (PlayDelay != 0 || (PlayAudio && AudioDelay <= 0))
        voice_ = audio::play(audioClip, {.delay = PlayDelay, .loop = loopingEnabled});
    else if (PlayAudio)
        every(startDelay + 0.1f, AudioDelay, [this] { audio::play(audioClip); });
}

void s_playAudio::onDisable() {
    // Only the middle case of onEnable keeps a voice, so one-shot and repeated sounds that have
    // begun play out.
    cancelAllCalls();
    audio::stop(voice_);
}

void s_playAudio::PlayAudioFish() {
    // Calls made while effects are off are not counted, so it is the second, fourth and later even
    // counted calls that sound.
    if (sounds().isSoundEnabled() && ++fishCalls_ % 2 == 0) audio::play(audioClip);
}

void PlaySounds::configure(const Markup& markup) {
    readSound(markup, "plus3", plus3);
    readSound(markup, "lifeincrease", lifeincrease);
}

Routine PlaySounds::startSounds() {
    const audio::Voice first = audio::play(plus3);
    co_await seconds(1.9f);
    if (sounds().isSoundEnabled()) audio::stop(first);
    audio::play(lifeincrease);
}

void playAudios::configure(const Markup& markup) {
    readSound(markup, "audioClip", audioClip);
    readSound(markup, "audioClip2", audioClip2);
}

void playAudios::onCreate() {
    onClipEvent(*this, "playClip", [this] { playClip(); });
    onClipEvent(*this, "playClip2", [this] { playClip2(); });
}

void playAudios::playIfVisible(std::string_view clip) const {
    const auto* graphic = object().tryGet<Graphic>();
    // An object without a graphic counts as visible.
    if (!graphic || graphic->visible()) audio::play(clip);
}

}  // namespace puffmere
