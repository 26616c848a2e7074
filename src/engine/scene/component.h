// The base of all behaviour on an object: its steps, routines, delayed calls and subscriptions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/markup.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace engine {

using Callback = std::function<void()>;

class Graphic;
class Grouping;
class Mask;

class Component : public Tracked {
public:
    // A cloned object's components are made anew from their template's settings. A class that sets this to true is
    // copied as it stands.
    static constexpr bool copyOnClone = false;

    Component() = default;
    Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}
    ~Component() override;
    std::string whereabouts() const override;

    Object& object() const { return *object_; }
    Object& child(std::string_view path) const { return object_->child(path); }
    // A component of this object, or of the child at that path; throws if there is none.
    template <class T>
    T& get() const {
        return object_->get<T>();
    }
    template <class T>
    T& get(std::string_view path) const {
        return object_->get<T>(path);
    }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an active object.
    bool live() const { return live_; }

    // Drawing asks every component of every active object what it is, in every frame. A cast, which compares the
    // names of types, took a fifth of a busy frame.
    virtual const Graphic* asGraphic() const { return nullptr; }
    virtual const Grouping* asGrouping() const { return nullptr; }
    virtual const Mask* asMask() const { return nullptr; }
    // Takes this component off its object at the end of the frame.
    void remove();

    // Runs a routine up to its first wait. On an inactive object it does not run at all.
    RoutineHandle start(Routine routine, std::string_view name = {});
    // Stops the routines of that name first.
    RoutineHandle restart(Routine routine, std::string_view name);
    void stop(std::string_view name);
    void stopAllRoutines();
    bool isRunning(std::string_view name) const;

    // Delayed calls go on while the object is inactive, and end with the component.
    void after(float delay, Callback call, std::string_view name = {});
    void afterReal(float delay, Callback call, std::string_view name = {});
    void every(float firstDelay, float interval, Callback call, std::string_view name = {}, Clock clock = Clock::Game);
    void cancelCalls(std::string_view name);
    void cancelAllCalls();
    bool hasCall(std::string_view name) const;

    // Subscribe once, in onCreate. The second kind of handler is passed over while the component is not live.
    template <class... Args>
    void listen(Event<Args...>& event, typename Event<Args...>::Handler handler) {
        event.subscribe(this, std::move(handler));
    }
    template <class... Args>
    void listenWhileLive(Event<Args...>& event, typename Event<Args...>::Handler handler) {
        event.subscribe(this, [this, handler = std::move(handler)](Args... args) {
            if (live_) handler(args...);
        });
    }

protected:
    // Reads the attributes of its element in a template, and nothing else: templates are checked by calling this alone.
    virtual void configure(const Markup&) {}
    // Once, active or not, when the whole new tree stands: children before their parents, all before any onEnable.
    virtual void onCreate() {}
    virtual void onEnable() {}
    // Once, before the first update after it has become live.
    virtual void onStart() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Every frame while live. A component that leaves one of these as it is drops out of that pass for good.
    virtual void update() { passes_ &= ~updatePass; }
    virtual void animate() { passes_ &= ~animatePass; }
    virtual void lateUpdate() { passes_ &= ~lateUpdatePass; }

    // Takes what a copy takes, and stays the individual on its object that it is: a class that copies as it stands
    // may be put back as its template made it.
    Component& operator=(const Component& other) {
        if (&other != this) enabled_ = other.enabled_;
        return *this;
    }

    static constexpr unsigned updatePass = 1, animatePass = 2, lateUpdatePass = 4;
    // A component with nothing to do in a pass for a while is passed over until it wakes, and then called in its
    // place among the others, as if it had never left: also later in a pass that is running, if its place is ahead.
    void sleep(unsigned pass);
    void wake(unsigned pass);

private:
    friend class Lifecycle;
    friend class Routines;

    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::shared_ptr<const Markup> markup_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    unsigned passes_ = updatePass | animatePass | lateUpdatePass;
    // The passes' lists that hold it, or would if it were awake; those that it sleeps in; those whose lists hold it
    // now; those whose sleepers hold it.
    unsigned listedIn_ = 0;
    unsigned asleepIn_ = 0;
    unsigned presentIn_ = 0;
    unsigned parkedIn_ = 0;
    // Its place in each list: when it was last added to it.
    std::array<std::uint64_t, 3> listedAt_{};
    bool enabled_ = true;
    bool live_ = false;
    bool created_ = false;
    bool started_ = false;
    bool ended_ = false;
};

// A component with a colour that tweens and clips can drive.
class Tintable : public Component {
public:
    Rgba tint;
};

// An argument that names an object: the object, one of its components, or a pointer or Ref to either.
class Target {
public:
    Target(Object& object) : object_(&object) {}
    Target(const Component& component) : object_(&component.object()) {}
    template <class T>
    Target(T* pointer) : Target(*Ref<T>(pointer)) {}
    template <class T>
    Target(const Ref<T>& ref) : Target(*ref) {}

    Object& operator*() const { return *object_; }
    Object* operator->() const { return object_; }

private:
    Object* object_;
};

struct ComponentType {
    std::unique_ptr<Component> (*make)() = nullptr;
    std::unique_ptr<Component> (*copy)(const Component&) = nullptr;
    // Makes one of the type what the other is, as a copy would be.
    void (*assign)(Component&, const Component&) = nullptr;
};

template <class T>
const ComponentType& componentType() {
    static const ComponentType type = [] {
        ComponentType made;
        if constexpr (std::is_default_constructible_v<T>)
            made.make = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        if constexpr (T::copyOnClone)
            made.copy = [](const Component& original) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(original));
            };
        if constexpr (T::copyOnClone && std::is_copy_assignable_v<T>)
            made.assign = [](Component& target, const Component& original) {
                static_cast<T&>(target) = static_cast<const T&>(original);
            };
        return made;
    }();
    return type;
}

bool registerComponent(std::string_view name, const ComponentType& type);

// In a component's .cpp file, inside its namespace: lets templates name it.
#define REGISTER_COMPONENT(Type)                          \
    [[maybe_unused]] static const bool registered##Type = \
        ::engine::registerComponent(#Type, ::engine::componentType<Type>())

}  // namespace engine
