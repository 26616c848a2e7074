#include "core/lifetimes.h"

#include "core/game_controller.h"

namespace puffmere {

Object& ParticleSpawner::PartiplePoolRoot() {
    static Ref<Object> root;
    if (!root) {
        root = Object::create("ParticleSpawn");
        root->layer = layers::board;
        root->keepAcrossScenes();
    }
    return *root;
}

Object& ParticleSpawner::spawnAt(std::string_view path, Vec3 position, const TemplateArguments& arguments) {
    Object& effect = spawn(path, PartiplePoolRoot(), arguments);
    effect.position = position;
    return effect;
}

REGISTER_COMPONENT(s_deactiveateParticles);

void s_deactiveateParticles::configure(const Markup& markup) {
    if (const float time = markup.get("TimerToDeativate", 0.f); time != 0) TimerToDeativate = time;
    markup.read("BlastClip", BlastClip);
}

void s_deactiveateParticles::onEnable() {
    after(TimerToDeativate, [this] { object().hide(); });
}

namespace {

class Timed : public Component {
protected:
    void configure(const Markup& markup) override { markup.read("Delay", Delay); }

    float Delay = 0;
};

// Destroys its object `Delay` seconds after its first frame.
class DeleteObject : public Timed {
    void onStart() override { object().destroy(Delay); }
};
REGISTER_COMPONENT(DeleteObject);

// The same, set as `delay`.
class s_destroyObject : public Component {
    void configure(const Markup& markup) override { markup.read("delay", delay); }
    void onStart() override { object().destroy(delay); }

    float delay = 0;
};
REGISTER_COMPONENT(s_destroyObject);

// Hides its object `Delay` seconds after its first frame, once in its life.
class DisableObj : public Timed {
    void onStart() override {
        after(Delay, [this] { object().hide(); });
    }
    void onDisable() override { cancelAllCalls(); }
};
REGISTER_COMPONENT(DisableObj);

// Returns an effect to the pool `Delay` seconds after each spawn.
class DestroyObject : public Timed {
    void onEnable() override { start(DespawnObject()); }
    Routine DespawnObject() {
        co_await nextFrame();
        despawn(this, Delay);
        // From here on it plays out, whatever becomes of the object that it was put under.
        const int layer = object().effectiveLayer();
        object().setParent(ParticleSpawner::PartiplePoolRoot());
        if (object().effectiveLayer() != layer) object().layer = layer;
    }
};
REGISTER_COMPONENT(DestroyObject);

class DontDestroy : public Component {
    void onStart() override { object().keepAcrossScenes(); }
};
REGISTER_COMPONENT(DontDestroy);

}  // namespace
}  // namespace puffmere
