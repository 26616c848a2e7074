// Self-running components for figures and effects. Only templates name them.
#include "core/window_stack.h"
#include "engine/audio/audio_source.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "prelude/prelude.h"

namespace puffmere {
namespace {

// Flaps two pairs of wings, the second less than the first.
class WingsAnim : public Component {
    static constexpr float sweepTime = 2;
    static constexpr std::pair<std::string_view, float> sweeps[] = {
        {"wing1l", -21.6f}, {"wing1r", 21.6f}, {"wing2l", -14.4f}, {"wing2r", 14.4f}};

    void onCreate() override {
        for (const auto& [wing, angle] : sweeps) rotateBy(child(wing), angle, sweepTime).ease(Ease::Linear).pingPong();
    }
};
REGISTER_COMPONENT(WingsAnim);

// Switches its effect off a while after each activation.
class bugparticle : public Component {
    void configure(const Markup& markup) override { markup.read("timetodisableParticle", timetodisableParticle); }
    void onEnable() override {
        after(timetodisableParticle, [this] { DisableParticle(); });
    }
    void onDisable() override { cancelAllCalls(); }
    void DisableParticle() { object().hide(); }

    float timetodisableParticle = 3.1f;
};
REGISTER_COMPONENT(bugparticle);

// Darts to each of its `points`, which are its siblings' names, and home again, for ever. It buzzes before each dart.
class s_bee : public Component {
    static constexpr float depth = -0.3f;
    static constexpr float firstRest = 1;
    static constexpr float legTime = 2;
    static constexpr float buzzLead = 0.5f;
    static constexpr float dartSpeed = 10;
    static constexpr float homeTime = 0.2f;

    void configure(const Markup& markup) override {
        markup.read("points", points);
        markup.read("startPosition", startPosition);
    }
    void onEnable() override {
        stopTweens(*this);
        if (!points.empty()) object().position = {point(points.front()), depth};
        restart(StartBeeAnimation(), "tour");
    }

    Vec2 point(std::string_view name) const { return object().parent()->child(name).position; }

    Routine StartBeeAnimation() {
        for (;;) {
            co_await seconds(firstRest);
            for (const std::string& name : points) {
                co_await inlined(waitAndBuzz());
                moveTo(*this, point(name)).speed(dartSpeed).ease(Ease::OutSine);
            }
            co_await inlined(waitAndBuzz());
            co_await moveTo(*this, startPosition, homeTime).ease(Ease::OutSine);
        }
    }
    Routine waitAndBuzz() {
        co_await seconds(legTime - buzzLead);
        PlayAudio();
        co_await seconds(buzzLead);
    }
    void PlayAudio() {
        if (windows().empty() && viewOf(*this).visibleRect().contains(object().worldPosition())) {
            get<AudioSource>().play();
        }
    }

    std::vector<std::string> points;
    Vec3 startPosition{0};
};
REGISTER_COMPONENT(s_bee);

// Flies through its <point at="x y"/> elements, again and again.
class s_butterfly : public Component {
    static constexpr float flightTime = 25;

    void configure(const Markup& markup) override {
        for (const Markup& point : markup.children) path_points.push_back(point.get("at", Vec3(0)));
    }
    void onEnable() override {
        stopTweens(*this);
        if (!path_points.empty()) moveAlong(*this, path_points, flightTime).ease(Ease::Linear).loop();
    }

    std::vector<Vec3> path_points;
};
REGISTER_COMPONENT(s_butterfly);

// Fires a copy of the hidden sibling `CannonParticle` at each "ActiveParticle" event of its clips.
class s_cannon : public Component {
    static constexpr float shotLife = 5;

    void configure(const Markup& markup) override { markup.read("CannonParticle", CannonParticle); }
    void onCreate() override {
        listen(get<Animator>().signalled, [this](const std::string& event) {
            if (event == "ActiveParticle") ActiveParticle();
        });
    }
    void ActiveParticle() const {
        Object& shot = object().parent()->child(CannonParticle).clone();
        shot.show();
        shot.destroy(shotLife);
    }

    std::string CannonParticle = "CannonParticle";
};
REGISTER_COMPONENT(s_cannon);

}  // namespace
}  // namespace puffmere
