// The tree of named objects that everything on screen hangs from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
struct ComponentType;
template <class T>
const ComponentType& componentType();

enum class Keep { Local, World };

// Where an object stands in its parent. What is worked out from these fields is kept with the numbers that it was
// worked out from, and worked out again once they differ, so they are simply assigned.
struct Placement {
    Vec3 position{0};  // of the pivot, from the anchor; smaller z is nearer
    Vec2 scale{1};
    float rotation = 0;

    // The rectangle, which matters on a canvas. Anchors are fractions of the parent's rectangle; where the two
    // differ, the rectangle stretches between them and `size` is added to that.
    Vec2 size{0};
    Vec2 pivot{0.5f};
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};

    // What an object's place in the world follows from, its own and its ancestors', ends here.
    float opacity = 1;  // multiplies down the tree
    static constexpr int parentsLayer = -1;
    int layer = parentsLayer;  // 0 to 31
};

class Object final : public Tracked, public Placement {
public:
    using Children = std::vector<std::unique_ptr<Object>>;

    std::string name;

    // The top of the tree: the parent of every scene's objects.
    static Object& root();
    // A new empty object; without a parent, at the top of the scene.
    static Object& create(std::string name, Ref<Object> parent = {});
    // The first active object whose path ends in these names.
    static Ref<Object> findActive(std::string_view nameOrPath);
    static int count();

    Object(const Object&) = delete;
    ~Object() override;

    Object* parent() const { return parent_; }
    // A snapshot, safe to walk while the tree changes.
    std::vector<Ref<Object>> children() const;
    // The children themselves, for walks that change nothing.
    const Children& childList() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // These two throw when there is no such child; paths are names joined by "/" and see inactive children.
    Object& child(int index) const;
    Object& child(std::string_view path) const;
    Ref<Object> find(std::string_view path) const;
    // The first descendant at any depth whose path ends in these names.
    Ref<Object> findDeep(std::string_view nameOrPath) const;
    std::string path() const;
    std::string whereabouts() const override { return path(); }
    bool isWithin(const Object& ancestor) const;

    void setParent(Ref<Object> parent, Keep keep = Keep::World);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void moveToFront();  // last among its siblings, so drawn over them on a canvas

    bool activeSelf() const { return activeSelf_; }
    // Active itself, as are all its ancestors.
    bool active() const { return active_; }
    void setActive(bool active);
    void show() { setActive(true); }
    void hide() { setActive(false); }

    // Moves it in the plane, keeping its depth.
    void setXY(Vec2 xy) { position = {xy, position.z}; }
    Vec3 worldPosition() const { return worldTransform().origin; }
    void setWorldPosition(Vec3 world);
    void setWorldXY(Vec2 world);
    // The same, for a caller that has its parent's world transform at hand.
    void setWorldXY(Vec2 world, const Transform& parentsWorld);
    // The `position` that would put this object at that point of the world.
    Vec3 positionAt(Vec3 world) const;
    Vec2 worldScale() const;
    Transform localTransform() const;
    Transform worldTransform() const;
    // Its rectangle around its own pivot, and the box around that in the world.
    Rect rect() const;
    Rect worldRect() const { return worldTransform().bounds(rect()); }
    int effectiveLayer() const;
    float effectiveOpacity() const;

    // Creates and, on an active object, enables a component; its first-frame step comes later.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        adopt(std::move(component), componentType<T>());
        return added;
    }
    template <class T>
    T* tryGet() const {
        for (const auto& component : components_)
            if (auto* found = as<T>(component.get())) return found;
        return nullptr;
    }
    template <class T>
    T& get() const {
        if (T* found = tryGet<T>()) return *found;
        throwMissing(typeid(T));
    }
    // The component of the child at that path.
    template <class T>
    T& get(std::string_view path) const {
        return child(path).get<T>();
    }
    template <class T>
    T& getOrAdd() {
        T* found = tryGet<T>();
        return found ? *found : add<T>();
    }
    template <class T>
    T* inParents() const {
        for (const Object* at = this; at; at = at->parent_)
            if (T* found = at->tryGet<T>()) return found;
        return nullptr;
    }
    // Of this object and all below it, active or not.
    template <class T>
    std::vector<Ref<T>> all() const {
        std::vector<Ref<T>> found;
        collect(found);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether one of them is a grouping: a walk up the tree for a canvas or a clip passes over the rest.
    bool holdsGrouping() const { return groupings_ > 0; }
    // When its children or its components, or those of an object below it, were last added, removed, reordered,
    // shown, hidden, enabled or disabled: by the clock of the tree's shape, which moves on whenever something takes
    // the shape. What keeps the tree as a flat list from frame to frame, as drawing does, takes again only the objects
    // reshaped since it last took it. Never later than its parent's.
    std::uint64_t reshapedAt() const { return reshapedAt_; }
    // The time by that clock, which then moves on.
    static std::uint64_t takeShape();
    // How many tweens made on it the running list holds, ended or not, until the tweens' pass lets them go: with none,
    // no tween moves it, and looking for its tweens need not walk the list.
    int tweensListed() const { return tweensListed_; }
    void countListedTweens(int change) { tweensListed_ += change; }

    // A deep copy; without a parent, beside the original.
    Object& clone(Ref<Object> parent = {}) const;
    // At the end of this frame, or of the frame in which that much game time has passed.
    void destroy(float delay = 0);
    void destroyChildren();
    bool doomed() const { return doomed_; }
    // Spares an object when the scene changes, moving it to the top of the tree.
    void keepAcrossScenes();

private:
    friend class Lifecycle;
    friend class Component;
    Object();
    void adopt(std::unique_ptr<Component> component, const ComponentType& type);
    [[noreturn]] void throwMissing(const std::type_info& type) const;
    Vec2 anchorPoint() const;
    // Marks it and the objects above it as reshaped now, up to one that already is.
    void reshape();
    // A component of a class that nothing may derive from is known by its type alone, which is quicker to ask than a
    // cast that looks through the classes it derives from.
    template <class T, class Base = Component>
    static T* as(Base* component) {
        if constexpr (std::is_final_v<T>) {
            return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
        } else {
            return dynamic_cast<T*>(component);
        }
    }
    template <class T>
    void collect(std::vector<Ref<T>>& found) const {
        for (const auto& component : components_)
            if (auto* match = as<T>(component.get())) found.emplace_back(match);
        for (const auto& child : children_) child->collect(found);
    }

    // Its place in the world as last worked out, by its placement then and by its parent's place as worked out then,
    // known by its stamp: the place is good while the placement is the same and the parent's stamp is.
    struct Placed {
        Transform world;
        Placement from;
        std::uint64_t stamp = 0;  // none yet
        std::uint64_t parentsStamp = 0;
    };
    // Its own and those of the objects above it that differ are worked out anew.
    const Transform& placedInWorld() const;

    Object* parent_ = nullptr;
    mutable Placed placed_;
    Children children_;
    std::vector<std::unique_ptr<Component>> components_;
    int groupings_ = 0;
    int tweensListed_ = 0;
    bool activeSelf_ = true;
    bool active_ = true;
    bool doomed_ = false;
    bool persistent_ = false;
    std::uint64_t reshapedAt_;
};

}  // namespace engine
