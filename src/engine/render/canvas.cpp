#include "engine/render/canvas.h"

#include <cstring>

#include "engine/render/camera.h"

namespace engine {
namespace {

std::vector<Ref<Canvas>> liveCanvases;

}  // namespace

REGISTER_COMPONENT(Canvas);

Canvas* Canvas::around(const Object& object) {
    Canvas* outermost = nullptr;
    for (const Object* at = &object; at; at = at->parent()) {
        if (!at->holdsGrouping()) continue;
        for (const auto& component : at->components()) {
            const Grouping* grouping = component->asGrouping();
            if (grouping && grouping->asCanvas()) {
                outermost = static_cast<Canvas*>(component.get());
                break;
            }
        }
    }
    return outermost;
}

void Canvas::fitAll() {
    for (const Ref<Canvas>& canvas : liveCanvases) {
        if (canvas) canvas->fit();
    }
}

Camera* Canvas::camera() const {
    if (!cameraName_.empty()) {
        if (Camera* camera = Camera::named(cameraName_)) return camera;
    }
    return Camera::seeing(object().effectiveLayer());
}

void Canvas::setMatch(std::optional<float> match) {
    match_ = match;
    fit();
}

void Canvas::setReference(Vec2 reference) {
    reference_ = reference;
    fit();
}

float Canvas::scaleFactor() const {
    const Vec2 factors = Screen::size() / reference_;
    if (!match_) return std::min(factors.x, factors.y);
    // Blended as logarithms, so that twice the width and half the height cancel out at a match of 0.5.
    return std::pow(factors.x, 1 - *match_) * std::pow(factors.y, *match_);
}

void Canvas::passDown(Inherited& inherited) const {
    if (order) inherited.order = *order;
    if (inherited.canvas) return;
    inherited.canvas = this;
    inherited.canvasCamera = camera();
}

void Canvas::configure(const Markup& markup) {
    markup.read("camera", cameraName_);
    markup.read("reference", reference_);
    markup.read("match", match_);
    markup.read("order", order);
}

void Canvas::onEnable() {
    liveCanvases.emplace_back(this);
    fit();
}

void Canvas::onDisable() { std::erase(liveCanvases, Ref<Canvas>(this)); }

void Canvas::fit() {
    Object& self = object();
    // This runs in every frame, and asking each ancestor for its components would be most of a quiet one's cost.
    const auto encloses = [&](const Ref<Canvas>& other) { return other && self.parent()->isWithin(other->object()); };
    if (!self.parent() || std::ranges::any_of(liveCanvases, encloses)) return;
    // Placing it needs its parent's place in the world three times, and finding that is most of the cost.
    const Transform parentsWorld = self.parent()->worldTransform();
    const Camera* const camera = this->camera();
    // Mostly nothing has changed since the last frame, and it would write again what stands.
    const Reading before = reading(parentsWorld, camera);
    if (fitted_ && std::memcmp(fitted_->data(), before.data(), sizeof before) == 0) return;
    fitted_.reset();
    const Vec2 parentScale = parentsWorld.scale();
    if (parentScale.x == 0 || parentScale.y == 0) return;
    const Rect visible = viewThrough(camera).visibleRect();
    self.anchorMin = self.anchorMax = self.pivot = Vec2(0.5f);
    self.size = Screen::size() / scaleFactor();
    self.scale = visible.size() / self.size / parentScale;
    self.setWorldXY(visible.centre(), parentsWorld);
    // Its place hangs on its parent's rectangle too, unless that turns about its middle.
    const Reading after = reading(parentsWorld, camera);
    if (self.parent()->pivot == Vec2(0.5f) && std::memcmp(after.data(), before.data(), sizeof before) == 0)
        fitted_ = before;
}

Canvas::Reading Canvas::reading(const Transform& parentsWorld, const Camera* camera) const {
    const Object& self = object();
    const View view = viewThrough(camera);
    Reading numbers;
    auto at = numbers.begin();
    const auto put = [&](auto... pairs) { ((*at++ = pairs.x, *at++ = pairs.y), ...); };
    put(parentsWorld.xAxis, parentsWorld.yAxis, Vec2(parentsWorld.origin), view.centre, Screen::size(), reference_,
        self.parent()->pivot, Vec2(self.position), self.scale, self.size, self.pivot, self.anchorMin, self.anchorMax);
    put(Vec2(parentsWorld.origin.z, view.halfHeight), Vec2(match_ ? 1 : 0, match_.value_or(0)),
        Vec2(self.position.z, self.rotation));
    return numbers;
}

}  // namespace engine
