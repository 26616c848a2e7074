// The small scripts that keep scenery moving and sounding. Templates name them; none touches the level's state.
#include "core/sound_switches.h"
#include "engine/audio/audio_source.h"
#include "engine/render/animator.h"
#include "layout/orientation_detector.h"
#include "prelude/prelude.h"

namespace puffmere {
namespace {

TimedWait wholeSeconds(int from, int below) { return seconds(static_cast<float>(decorRng().range(from, below))); }

// Lets three tethered balloons go: each is hidden as its animator starts to fly a double of it.
class BalloonAnim : public Component {
    void onStart() override { start(release()); }

    Routine release() {
        int number = 0;
        for (const char* balloon : {"BalloonPink2", "BalloonBlue2", "BalloonBlue1"}) {
            co_await seconds(2);
            child(balloon).hide();
            get<Animator>().trigger(fmt::format("start{}", ++number));
        }
    }
};
REGISTER_COMPONENT(BalloonAnim);

// Starts the flight of its child "bats" again and again.
class batsAnim : public Component {
    static constexpr std::string_view flying = "batsAnimation";

    void configure(const Markup& markup) override { markup.read("inMainmenu", inMainmenu); }
    void onEnable() override { restart(batsAnimation(), flying); }
    void onDisable() override { stop(flying); }

    Routine batsAnimation() {
        for (;;) {
            child("bats").show();
            co_await (inMainmenu ? wholeSeconds(5, 7) : wholeSeconds(12, 17));
            child("bats").hide();
        }
    }

    bool inMainmenu = false;
};
REGISTER_COMPONENT(batsAnim);

// Starts its object's sound, if music is on at that moment.
class chakkraScript : public Component {
    void onStart() override {
        if (sounds().isMusicEnabled()) get<AudioSource>().play();
    }
};
REGISTER_COMPONENT(chakkraScript);

// One of the sounds Bird1 to Bird4, every few seconds.
class randomBirdSound : public Component {
    void configure(const Markup& markup) override {
        for (std::size_t bird = 0; bird < calls_.size(); ++bird)
            markup.read(fmt::format("Bird{}", bird + 1), calls_[bird]);
    }
    void onStart() override { start(sing()); }

    Routine sing() {
        for (;;) {
            co_await wholeSeconds(5, 10);
            audio::play(decorRng().pick(calls_));
        }
    }

    std::array<std::string, 4> calls_;
};
REGISTER_COMPONENT(randomBirdSound);

// Turns by `inRotate` degrees a frame.
class rotaion_Z_axis : public Component {
    void configure(const Markup& markup) override { markup.read("inRotate", inRotate); }
    void update() override { object().rotation = std::fmod(object().rotation + inRotate, 360.f); }

    float inRotate = 0;
};
REGISTER_COMPONENT(rotaion_Z_axis);

// Rocks a little to each side.
class rotate_RingBalloons : public Component {
    void configure(const Markup& markup) override { markup.read("reverse", reverse); }

    void onStart() override {
        const float swing = reverse ? -3 : 3;
        object().rotation -= swing;
        rotateBy(this, 2 * swing, 0.6f).ease(Ease::Linear).pingPong();
    }

    bool reverse = false;
};
REGISTER_COMPONENT(rotate_RingBalloons);

// Sways for ever, as a cloud if its object is named like one and otherwise as a hot-air balloon.
// `unit` is the length of a world unit where it stands.
class s_ballonAnimation : public Component {
    void configure(const Markup& markup) override { markup.read("unit", unit_); }

    void onStart() override {
        static constexpr std::array signs{-1.f, 1.f};
        static constexpr std::array drifts{-1.5f, -1.f, 0.f, -1.f, 1.5f};
        Random& chance = decorRng();
        if (isNamed("img-cloud-")) {
            sway({0, 0.15f * chance.pick(signs)}, 5, chance.pick(signs));
        } else if (isNamed("clouds")) {
            sway(0.15f * Vec2{chance.pick(drifts), chance.pick(drifts)}, 4, chance.pick(drifts));
        } else {
            rotateTo(this, 3, 3).ease(Ease::Linear).pingPong();
            sway({0, 0.1f}, 5, 0);
        }
    }

    bool isNamed(std::string_view part) const { return object().name.find(part) != std::string::npos; }

    void sway(Vec2 offset, float time, float delay) {
        moveBy(this, offset * unit_, time).delay(std::max(delay, 0.f)).ease(Ease::Linear).pingPong();
    }

    float unit_ = 1;
};
REGISTER_COMPONENT(s_ballonAnimation);

// Lists particle effects that a screen might light at random. None is lit: the screens show them as their templates
// leave them.
class s_ActiveRandomParticle : public Component {
    void configure(const Markup& markup) override { markup.read("RandomNumber", RandomNumber); }
    void onEnable() override {
        for (const Ref<Object>& particle : object().children()) ActiveParticle(particle);
    }

    void ActiveParticle(const Ref<Object>&) {}

    int RandomNumber = 0;
};
REGISTER_COMPONENT(s_ActiveRandomParticle);

// Hears each turn of the screen while it is enabled. The board's camera already keeps the board in view, so a turn
// asks nothing of it.
class GameBoardPlacement : public Component {
    void onCreate() override {
        listenWhileLive(OrientationDetector::OnOrientationChanged, [](Orientation) {});
    }
};
REGISTER_COMPONENT(GameBoardPlacement);

}  // namespace
}  // namespace puffmere
