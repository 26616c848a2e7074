/*
 * Converts between world units and screen pixels, and finds the camera that sees an object or
 * bears a name in a list that cameras join when enabled and leave when disabled. The searches skip
 * references that no longer resolve. A change to that list or to the half height through its
 * setter refits the canvases at once, since their scale follows from what a camera shows.
 */
#include "engine/render/camera.h"

#include "engine/render/canvas.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

std::vector<Ref<Camera>> liveCameras;

}  // namespace

REGISTER_COMPONENT(Camera);

Transform View::toScreen() const {
    const float scale = Screen::size().y / (2 * halfHeight);
    // World y grows upwards and screen y downwards, hence the negative scale. On a screen 1000
    // pixels high, a half height of 5 makes a unit 100 pixels.
    return {{scale, 0}, {0, -scale}, {Screen::size() / 2.f - centre * Vec2(scale, -scale), 0}};
}

Rect View::visibleRect() const { return Rect::around(centre, 2 * halfHeight * Vec2(Screen::aspect(), 1)); }

std::vector<Camera*> Camera::all() {
    std::vector<Camera*> cameras;
    for (const Ref<Camera>& camera : liveCameras) {
        if (camera) cameras.push_back(camera.get());
    }
    // Stable, so cameras of equal depth stay in the order they were enabled.
    std::ranges::stable_sort(cameras, {}, &Camera::depth);
    return cameras;
}

Camera* Camera::of(const Object& object) {
    const Canvas* canvas = Canvas::around(object);
    return canvas ? canvas->camera() : seeing(object.effectiveLayer());
}

Camera* Camera::named(std::string_view name) {
    Camera* found = nullptr;
    for (const Ref<Camera>& camera : liveCameras) {
        if (camera && camera->object().name == name && (!found || camera->depth < found->depth)) found = camera.get();
    }
    return found;
}

Camera* Camera::seeing(int layer) {
    Camera* last = nullptr;
    for (const Ref<Camera>& camera : liveCameras) {
        // At equal depth the later one wins, as `all()` puts it last.
        if (camera && camera->sees(layer) && (!last || camera->depth >= last->depth)) last = camera.get();
    }
    return last;
}

void Camera::setHalfHeight(float halfHeight) {
    halfHeight_ = halfHeight;
    Canvas::fitAll();
}

void Camera::configure(const Markup& markup) {
    markup.read("halfHeight", halfHeight_);
    markup.read("depth", depth);
    if (std::vector<int> layers; markup.read("layers", layers)) {
        layerMask = 0;
        // A given list replaces the default of all layers; the mask keeps the shift below 32, so
        // 33 sets bit 1.
        for (const int layer : layers) layerMask |= 1u << (layer & 31);
    }
}

void Camera::onEnable() {
    liveCameras.emplace_back(this);
    Canvas::fitAll();
}

void Camera::onDisable() {
    std::erase(liveCameras, Ref<Camera>(this));
    Canvas::fitAll();
}

Vec2 screenPosition(Target target) { return viewOf(target).worldToScreen(target->worldPosition()); }

Rect screenRect(Target target) { return viewOf(target).toScreen().bounds(target->worldRect()); }

Vec2 positionSeenBy(Target viewer, Target target) { return viewOf(viewer).screenToWorld(screenPosition(target)); }

}  // namespace engine
