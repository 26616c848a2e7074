/*
 * Reads a panel's places from its markup and holds the panel between home and away by one share, 0
 * at home and 1 fully out. Slides change that share, and a new layout keeps it.
 */
#include "board/flow/hud_panel.h"

namespace puffmere {
namespace {

// In the order of HudLayout.
constexpr std::array<std::string_view, 3> layoutTags{"portrait", "boss", "landscape"};
constexpr std::string_view sliding = "slide";

}  // namespace

REGISTER_COMPONENT(HudPanel);

void HudPanel::configure(const Markup& markup) {
    out_ = markup.get("out", false) ? 1 : 0;
    markup.read("clearsBanner", lifts_);
    // Portrait has to be read first, since the later layouts start as copies of it.
    for (std::size_t layout = 0; layout < places_.size(); ++layout) {
        // Whatever a layout leaves unsaid is as in portrait.
        Place& place = places_[layout] = places_[0];
        const auto given = std::ranges::find(markup.children, layoutTags[layout], &Markup::tag);
        if (given == markup.children.end()) continue;
        given->read("anchor", place.anchor);
        given->read("pos", place.position);
        given->read("size", place.size);
        given->read("scale", place.scale);
        given->read("away", place.away);
    }
}

void HudPanel::layOut(HudLayout layout, float lift) {
    const Place& place = places_.at(static_cast<std::size_t>(layout));
    object().anchorMin = object().anchorMax = place.anchor;
    if (place.size) object().size = *place.size;
    if (place.scale) object().scale = *place.scale;
    home_ = place.position + Vec2(0, lift);
    // Taking the lift off again keeps the far end still: with y 10, away -200 and lift 110, home
    // is 120 and the end stays at -190.
    away_ = place.away - Vec2(0, lift);
    setOut(out_);
}

void HudPanel::slide(Slide way, Ease ease) {
    // Two slides at once would both write the share.
    stopTweens(this, sliding);
    tweenValue(this, out_, way == Slide::Out ? 1 : 0, slideTime, [this](float share) { setOut(share); })
        .ease(ease)
        .named(sliding);
}

void HudPanel::setOut(float share) {
    out_ = share;
    object().setXY(home_ + away_ * share);
    // An ease that overshoots takes the share below 0, which moves the panel past home but must
    // not raise the opacity above 1.
    object().opacity = std::clamp(1 - share, 0.f, 1.f);
}

}  // namespace puffmere
