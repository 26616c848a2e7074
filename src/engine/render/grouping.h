// Components that change how their object and everything below it is drawn: order, clipping, holes and stillness.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace engine {

class Camera;
class Canvas;
class Masked;

// What an object takes over from those above it.
struct Inherited {
    Transform world;
    float opacity = 1;
    int layer = 0;
    int order = 0;
    float depth = 0;  // its own z in the world, its canvas's z on a canvas
    const Canvas* canvas = nullptr;
    const Camera* canvasCamera = nullptr;
    std::optional<Rect> clip;  // in the world
    const Masked* masked = nullptr;
    bool still = false;
};

class Grouping : public Component {
public:
    virtual void passDown(Inherited& inherited) const = 0;
    const Grouping* asGrouping() const final { return this; }
    // Finding the canvas above an object is asked every frame by whatever follows it on the screen.
    virtual const Canvas* asCanvas() const { return nullptr; }
};

// Replaces the sorting order, which counts before z and before the order of the tree.
class DrawOrder : public Grouping {
public:
    static constexpr bool copyOnClone = true;

    explicit DrawOrder(int order = 0) : order(order) {}
    void passDown(Inherited& inherited) const override { inherited.order = order; }

    int order;

protected:
    void configure(const Markup& markup) override { markup.read("order", order); }
};

// Cuts off what lies outside its object's rectangle, for the eye and for touches.
class Clipper : public Grouping {
public:
    static constexpr bool copyOnClone = true;

    void passDown(Inherited& inherited) const override;
};

// Leaves out what lies within the live masks of a group. The nearest one above an object counts.
class Masked : public Grouping {
public:
    static constexpr bool copyOnClone = true;

    explicit Masked(std::string group = {}) : group(std::move(group)) {}
    void passDown(Inherited& inherited) const override { inherited.masked = this; }

    std::string group;

protected:
    void configure(const Markup& markup) override { markup.read("by", group); }
};

// Marks graphics that seldom change, such as scenery and the cells of a board. Those that follow one another in the
// drawing order are drawn once into a picture of their own once they have stayed the same for a frame, and the
// picture is drawn in their place, so that what overlaps within it is not filled again in every frame.
class Still : public Grouping {
public:
    static constexpr bool copyOnClone = true;

    void passDown(Inherited& inherited) const override { inherited.still = true; }
};

// Makes its object's rectangle a hole in whatever is masked by its group, whichever camera draws that.
class Mask : public Component {
public:
    static constexpr bool copyOnClone = true;

    explicit Mask(std::string group = {}) : group(std::move(group)) {}
    const Mask* asMask() const final { return this; }
    // In the object's own space.
    std::vector<Vec2> outline() const;

    std::string group;
    Vec2 offset{0};
    float radius = 0;    // of the corners
    float softness = 0;  // the width of a fading rim outside the hole

protected:
    void configure(const Markup& markup) override;
};

}  // namespace engine
