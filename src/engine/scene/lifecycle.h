// Inside the engine: takes objects and components through their steps, from creation to destruction.
#pragma once

#include <span>

#include "engine/scene/component.h"

namespace engine {

// Inside a catch block: counts the exception being handled, under the object's path.
void reportExceptionAt(const Object* object);

template <class Call>
void guarded(const Object* object, Call&& call) {
    try {
        call();
    } catch (...) {
        reportExceptionAt(object);
    }
}

class Lifecycle {
public:
    // A tree is put together with these, running no step, and then awakened as a whole.
    static Object& addChild(Object& parent, std::string name, bool active);
    static Component& attach(Object& object, std::unique_ptr<Component> component, const ComponentType& type);
    static void configure(Component& component, std::shared_ptr<const Markup> markup);
    // A component configured as a template says, attached to nothing, and one of its copies: the same as configuring
    // the copy, for a type that is copied as it stands.
    static std::unique_ptr<Component> configured(const ComponentType& type, std::shared_ptr<const Markup> markup);
    static Component& attachCopy(Object& object, const Component& original);
    static Object& copyTree(const Object& original, Object& parent);
    // An object or component that was built and let go becomes a new individual, with these fields or its
    // original's (a component without one keeps its own), its steps still to come: awakening it then takes it through
    // them as if it had just been built. Nothing that knew it before knows it now.
    static void renew(Object& object, const std::string& name, const Placement& placement, bool active);
    static void renew(Component& component, const Component* original);
    static const ComponentType& typeOf(const Component& component) { return *component.type_; }
    static void awaken(std::span<Object* const> trees);
    static void awaken(Component& component);

    static void refreshActive(Object& object);
    static void refreshLive(Component& component);
    static void sleep(Component& component, unsigned pass);
    static void wake(Component& component, unsigned pass);

    static void doom(Object& object);
    static void doom(Component& component);
    static void doomScene();

    static void runStarts();
    static void runUpdates() { runPass(Component::updatePass, &Component::update); }
    static void runAnimation() { runPass(Component::animatePass, &Component::animate); }
    static void runLateUpdates() { runPass(Component::lateUpdatePass, &Component::lateUpdate); }
    static void destroyDoomed();
    static void freeEverything();

private:
    static void create(Component& component);
    static void enlist(Component& component);
    static void runPass(unsigned pass, void (Component::*step)());
    static void sweep(unsigned pass);
    static void spreadActive(Object& object, std::vector<Component*>& affected);
    static void end(Component& component);
    static void endTree(Object& object);
};

}  // namespace engine
