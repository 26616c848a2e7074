// Components that templates name to share out a room among the parts that are shown in it: side by side, or by growing
// the room with them.
#include "engine/core/markup.h"
#include "layout/layout.h"

namespace puffmere {
namespace {

std::vector<Ref<Object>> shownChildren(const Object& parent) {
    std::vector<Ref<Object>> shown;
    for (const auto& item : parent.childList())
        if (item->activeSelf() && !item->doomed()) shown.emplace_back(*item);
    return shown;
}

// <Spread/> lines up the children that are shown about its middle, side by side, and shrinks them all alike where
// together they would be wider than itself, as the powers of a bundle share its width.
// <Spread pitch="130"/> gives each the same cell instead, that far from middle to middle, and shrinks only those wider
// than their cell once the cells have closed up to fit, as a popup's row of rewards does. With keepsWidth="true" a row
// that its popup shrinks as a whole still spreads over the width that its template gives it on the screen.
class Spread : public Component {
    void configure(const Markup& markup) override {
        markup.read("pitch", pitch_);
        markup.read("keepsWidth", keepsWidth_);
    }

    void lateUpdate() override {
        const std::vector<Ref<Object>> shown = shownChildren(object());
        const auto cell = [this](const Object& item) { return pitch_ > 0 ? pitch_ : item.size.x; };
        float whole = 0;
        for (const Ref<Object>& item : shown) whole += cell(*item);
        if (whole <= 0) return;
        float room = object().size.x;
        if (keepsWidth_ && object().scale.x > 0) room /= object().scale.x;
        const float fit = std::min(1.f, room / whole);
        float used = 0;
        for (const Ref<Object>& item : shown) {
            item->position.x = fit * (used + (cell(*item) - whole) / 2);
            const float width = fit * cell(*item);
            item->scale = Vec2(pitch_ <= 0 ? fit : item->size.x > width ? width / item->size.x : 1);
            used += cell(*item);
        }
    }

    float pitch_ = 0;
    bool keepsWidth_ = false;
};
REGISTER_COMPONENT(Spread);

// <GrowWith part="Buttons" room="104"/>: the object is taller than its template by as much as that part of it is
// taller than the room the template leaves it, as a popup's box grows by a row for each button more that it offers.
class GrowWith : public Component {
    void configure(const Markup& markup) override {
        markup.read("part", path_);
        markup.read("room", room_);
    }
    void onCreate() override { designHeight_ = object().size.y; }

    void lateUpdate() override {
        if (!part_) part_ = object().find(path_);
        if (part_) object().size.y = designHeight_ + std::max(part_->size.y - room_, 0.f);
    }

    std::string path_;
    Ref<Object> part_;
    float room_ = 0;
    float designHeight_ = 0;
};
REGISTER_COMPONENT(GrowWith);

}  // namespace
}  // namespace puffmere
