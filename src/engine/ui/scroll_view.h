// A window onto a larger child, moved by drag and wheel, with inertia and springy ends.
#pragma once

#include "engine/ui/widget.h"

namespace engine {

// <ScrollView content="Content" axis="vertical|horizontal" elastic="true"/>. The view is this object's rectangle;
// give the object a clip to cut the content off there. The content's own rectangle sets how far it can go.
class ScrollView : public Widget {
public:
    enum class Axis { Horizontal, Vertical };

    Axis axis = Axis::Vertical;
    bool elastic = true;
    // When false the player cannot move it.
    bool interactable = true;
    // Of the content along the axis, in its parent's units a second.
    float velocity = 0;

    // Raised in every frame in which the content stands elsewhere than in the last, whoever moved it.
    Event<> scrolled;
    Event<> dragBegan;
    Event<> dragEnded;

    Object& content() const { return *content_; }
    bool dragging() const { return dragging_; }
    bool moving() const { return dragging_ || velocity != 0; }
    void stopMovement() { velocity = 0; }

    // How far the view is from the content's bottom or left end, from 0 to range(). Setting it clamps and stops.
    float offset() const;
    void setOffset(float offset);
    float range() const;
    float normalized() const { return range() > 0 ? offset() / range() : 0; }
    void setNormalized(float fraction) { setOffset(fraction * range()); }

    void onPress(const Touch&) override { stopMovement(); }
    bool wantsDrags() const override { return interactable; }
    void onDrag(const Touch& touch) override;
    void onDragEnd(const Touch& touch) override;
    void onWheel(float notches) override;

protected:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    int index() const { return axis == Axis::Horizontal ? 0 : 1; }
    Rect contentBounds() const;
    float overshoot() const;
    void shift(float distance);
    void coast();

    std::string contentPath_ = "Content";
    Ref<Object> content_;
    bool dragging_ = false;
    float lastPosition_ = 0;
};

}  // namespace engine
