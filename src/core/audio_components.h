// Small players of sounds, for templates and for code. None starts a sound while effects are switched off.
#pragma once

#include "engine/audio/audio.h"
#include "prelude/prelude.h"

namespace puffmere {

struct PopUpAudio {
    static void PlayPopupSound(float delay = 0) { audio::play("PopupSound", {.delay = delay}); }
    static void PlayPopupButtonSound(float delay = 0) { audio::play("PopupButtonSound", {.delay = delay}); }
};

// The one general player: a new loop replaces the last.
class AudioPlayer {
public:
    static void PlayAudio(std::string_view clip, bool doPlayInLoop);
    static void StopAudio();

private:
    static inline audio::Voice loop_ = audio::Voice::None;
    static inline const engine::StartsOver startsOver_{[] { loop_ = audio::Voice::None; }};
};

// <AudioPlayOnAwake sound="fan" loop="true"/> plays while it is enabled, and follows the player's switch at once.
class AudioPlayOnAwake : public Component {
protected:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void onEnable() override { play(); }
    void onDisable() override { audio::stop(voice_); }

private:
    void play();

    std::string sound_;
    bool loop_ = false;
    audio::Voice voice_ = audio::Voice::None;
};

// Plays `audioClip` when enabled: once, delayed, looping, or every `AudioDelay` seconds.
class s_playAudio : public Component {
public:
    // Sounds at every second call. A clip's event of this name calls it.
    void PlayAudioFish();
    // A clip's event of this name calls it, and the trampoline makes no sound of its own.
    void PlayAudioTrempoline() {}

protected:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    std::string audioClip;
    bool loopingEnabled = false;
    bool PlayOneShot = false;
    float PlayDelay = 0;
    bool PlayAudio = true;
    float AudioDelay = 0;
    float startDelay = 0;
    int fishCalls_ = 0;
    audio::Voice voice_ = audio::Voice::None;
};

// Plays `plus3` when enabled, and cuts it off with `lifeincrease`.
class PlaySounds : public Component {
protected:
    void configure(const Markup& markup) override;
    void onEnable() override { start(startSounds()); }

private:
    Routine startSounds();

    std::string plus3;
    std::string lifeincrease;
};

// Plays one of two clips on request, while its object is on screen. A clip's events of these names call them.
class playAudios : public Component {
public:
    void playClip() { playIfVisible(audioClip); }
    void playClip2() { playIfVisible(audioClip2); }

protected:
    void configure(const Markup& markup) override;
    void onCreate() override;

private:
    void playIfVisible(std::string_view clip) const;

    std::string audioClip;
    std::string audioClip2;
};

}  // namespace puffmere
