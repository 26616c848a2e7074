// Orthographic cameras, and the way between the world and the screen. Screen points are pixels from the top left.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

// What a camera sees. The default one stands in wherever no camera looks.
struct View {
    Vec2 centre{0};
    float halfHeight = 5;

    Transform toScreen() const;
    Vec2 worldToScreen(Vec2 world) const { return toScreen().point(world); }
    Vec2 screenToWorld(Vec2 screen) const { return toScreen().inverse().point(screen); }
    Rect visibleRect() const;
};

class Camera : public Component {
public:
    static constexpr bool copyOnClone = true;

    std::uint32_t layerMask = ~0u;
    int depth = 0;  // lower draws first

    // The live cameras, in drawing order.
    static std::vector<Camera*> all();
    // The camera that draws this object on top: its canvas's, or the last one that sees its layer. May be null.
    static Camera* of(const Object& object);
    static Camera* seeing(int layer);
    // Of the live cameras of that name, the one drawn first, or null. A canvas that names one asks in every frame.
    static Camera* named(std::string_view name);

    float halfHeight() const { return halfHeight_; }
    void setHalfHeight(float halfHeight);
    bool sees(int layer) const { return (layerMask >> layer & 1) != 0; }

    View view() const { return {object().worldPosition(), halfHeight_}; }
    Vec2 worldToScreen(Vec2 world) const { return view().worldToScreen(world); }
    Vec2 screenToWorld(Vec2 screen) const { return view().screenToWorld(screen); }
    Rect visibleRect() const { return view().visibleRect(); }

protected:
    void configure(const Markup& markup) override;
    void onEnable() override;
    void onDisable() override;

private:
    float halfHeight_ = View{}.halfHeight;
};

inline View viewThrough(const Camera* camera) { return camera ? camera->view() : View{}; }
inline View viewOf(Target target) { return viewThrough(Camera::of(*target)); }

Vec2 screenPosition(Target target);
// The box around an object's rectangle, on the screen.
Rect screenRect(Target target);
// Where `target` appears, as a world point for the camera of `viewer`: the goal of a flight from the board to a panel.
Vec2 positionSeenBy(Target viewer, Target target);

}  // namespace engine
