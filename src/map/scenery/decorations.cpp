// The small living things of a landscape.
#include "core/audio_components.h"
#include "core/screen_stack.h"
#include "engine/audio/audio.h"
#include "engine/core/markup.h"
#include "engine/render/animator.h"
#include "engine/render/particles.h"

namespace puffmere {
namespace {

// The clown, its first child, flies his round and laughs once in each if he is being watched.
class JokerStart : public Component {
    static constexpr std::string_view flight = "Joker_Episode_Flying";
    // Seconds from the start of a round to its laugh. Hahaha waits this long whether
    // StartAnimation or the end of the previous round started it.
    static constexpr float laughAt = 15.5f;

    void configure(const Markup& markup) override { audio::read(markup, "clownLaugh", clownLaugh); }
    void onCreate() override {
        // A completed flight starts the wait for the next laugh. The first wait is started by
        // StartAnimation, as no round has ended by then, and other clips are ignored.
        listenWhileLive(get<Animator>().completed, [this](const std::string& clip) {
            if (clip == flight) start(Hahaha());
        });
    }
    void onEnable() override { start(StartAnimation()); }

    Routine StartAnimation() {
        // He stays hidden for the half second before the flight begins.
        object().child(0).hide();
        co_await seconds(0.5f);
        object().child(0).show();
        get<Animator>().play(flight, Looping::Yes);
        start(Hahaha());
    }

    Routine Hahaha() {
        co_await seconds(laughAt);
        const bool seen =
            std::ranges::any_of(object().all<Graphic>(), [](const auto& part) { return part->visible(); });
        // Being in view is not enough: the map must also be the top screen with no window open, or
        // he would laugh from behind a popup.
        if (seen && screens().PeekScreenName() == screenNames::map && windows().empty())
            AudioPlayer::PlayAudio(clownLaugh, false);
    }

    std::string clownLaugh;
};
REGISTER_COMPONENT(JokerStart);

// Plays its first child, an effect, every few seconds.
class s_ParticleDelayForEpisodes : public Component {
    void configure(const Markup& markup) override {
        audio::read(markup, "ClipToPlay", ClipToPlay);
        markup.read("PlaySound", PlaySound);
        markup.read("DoLoopSound", DoLoopSound);
        markup.read("TimeToCallDelayAgain", TimeToCallDelayAgain);
    }
    void onEnable() override { start(CallParticle()); }
    void onDisable() override { Disableparticle(); }

    // Time runs from one start to the next, not from the effect's end. With TimeToCallDelayAgain
    // at 4 and a draw of 5, the next effect starts 9 seconds after the last.
    Routine CallParticle() {
        while (true) {
            co_await seconds(static_cast<float>(decorRng().range(4, 9)));
            ActiveParticle();
            co_await seconds(TimeToCallDelayAgain);
        }
    }

    void ActiveParticle() {
        Object& particleObject = object().child(0);
        particleObject.show();
        const auto* particles = particleObject.tryGet<Particles>();
        // A child without Particles stays up for the length of the sound instead.
        after(particles ? particles->length() : audio::length(ClipToPlay), [this] { Disableparticle(); });
        if (PlaySound) voice_ = audio::play(ClipToPlay, {.loop = DoLoopSound});
    }

    // Serves both the timed end and onDisable, so it also drops a hiding call that is still
    // pending and stops a sound that may be looping.
    void Disableparticle() {
        cancelAllCalls();
        object().child(0).hide();
        audio::stop(voice_);
    }

    std::string ClipToPlay;
    bool PlaySound = true;
    bool DoLoopSound = false;
    float TimeToCallDelayAgain = 4;
    audio::Voice voice_ = audio::Voice::None;
};
REGISTER_COMPONENT(s_ParticleDelayForEpisodes);

// Starts its children's effects over at a steady beat.
class PlusObjectParticleForEpisode : public Component {
    static constexpr float interval = 15.5f;

    void onEnable() override {
        every(interval, interval, [this] { ActivateAgain(); });
    }
    void onDisable() override { cancelAllCalls(); }

    void ActivateAgain() {
        for (const Ref<Object>& effect : object().children()) {
            // Hiding comes first because showing an effect that is already shown would not start
            // it over.
            effect->hide();
            effect->show();
        }
    }
};
REGISTER_COMPONENT(PlusObjectParticleForEpisode);

}  // namespace
}  // namespace puffmere
