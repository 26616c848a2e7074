// Effects that end by themselves, and the pool that they come from. The components that only templates name
// (DeleteObject, s_destroyObject, DisableObj, DestroyObject, DontDestroy) are in lifetimes.cpp.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

struct ParticleSpawner {
    // Where effects play that belong to no object of their own. It is on the board's layer and outlives every level.
    static Object& PartiplePoolRoot();
    // An effect from the pool, at a point of the world. A DestroyObject in its template brings it back.
    static Object& spawnAt(std::string_view path, Vec3 position, const TemplateArguments& arguments = {});
};

// Switches its object off `TimerToDeativate` seconds after each enabling.
class s_deactiveateParticles : public Component {
public:
    float TimerToDeativate = 0.5f;
    // For whoever switches the object on to play.
    std::string BlastClip;

protected:
    void configure(const Markup& markup) override;
    void onEnable() override;
    void onDisable() override { cancelAllCalls(); }
};

}  // namespace puffmere
