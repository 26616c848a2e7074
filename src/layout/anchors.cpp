/*
 * Places objects by the screen's size and orientation, through two components that markup can
 * name. One turns an anchor and two offsets into a point measured from the middle of the screen
 * and moves its object there. The other keeps the template's placement for portrait and, at each
 * layout, writes either that or the landscape values from markup. Markup that can't be used is
 * complained about and then treated as not given.
 */
#include "layout/anchors.h"

#include "layout/screen_aspect.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

struct AnchorPoint {
    std::string_view name;
    // The side of the screen on each axis; 0 is the middle.
    int x;
    int y;
};

// The order must match UIAnchor: readAnchor casts an index here to the enum, and pointIn uses the
// enum as an index.
constexpr std::array<AnchorPoint, 9> anchorPoints{{{"TOP_LEFT", -1, 1},
                                                   {"TOP_CENTER", 0, 1},
                                                   {"TOP_RIGHT", 1, 1},
                                                   {"MIDDLE_LEFT", -1, 0},
                                                   {"MIDDLE_RIGHT", 1, 0},
                                                   {"MIDDLE_CENTER", 0, 0},
                                                   {"BOTTOM_LEFT", -1, -1},
                                                   {"BOTTOM_CENTER", 0, -1},
                                                   {"BOTTOM_RIGHT", 1, -1}}};

std::optional<ScreenAnchor> readAnchor(const Markup& markup, std::string_view attribute) {
    std::vector<std::string> words;
    if (!markup.read(attribute, words)) return std::nullopt;
    // Missing offsets become 0, so "TOP_LEFT" alone is valid. The list never shrinks, and words
    // past the third are ignored.
    words.resize(std::max<size_t>(words.size(), 3), "0");
    const auto point = std::ranges::find(anchorPoints, words[0], &AnchorPoint::name);
    const auto height = parseFloat(words[1]), width = parseFloat(words[2]);
    if (point != anchorPoints.end() && height && width)
        return ScreenAnchor{static_cast<UIAnchor>(point - anchorPoints.begin()), *height, *width};
    markup.complain(fmt::format("\"{}\" must be an anchor and its two offsets", attribute));
    return std::nullopt;
}

}  // namespace

REGISTER_COMPONENT(UIAnchorSetter);
REGISTER_COMPONENT(CustomAnchorSetter);

Vec2 ScreenAnchor::pointIn(Vec2 screenSize) const {
    const AnchorPoint& point = anchorPoints.at(static_cast<size_t>(uiAnchor));
    // Offsets point away from the anchored edge. On a screen of 10 by 16, "TOP_LEFT 0.6 0.8"
    // starts at (-5, 8), adds (0.8, -0.6) and ends at (-4.2, 7.4).
    const Vec2 inwards{point.x > 0 ? -widthOffset : widthOffset, point.y < 0 ? heightOffset : -heightOffset};
    return Vec2(point.x, point.y) * screenSize / 2.f + inwards;
}

void UIAnchorSetter::configure(const Markup& markup) {
    if (const auto anchor = readAnchor(markup, "at")) static_cast<ScreenAnchor&>(*this) = *anchor;
    landscape = readAnchor(markup, "landscape");
    markup.read("doUseWorldPosition", doUseWorldPosition);
    markup.read("delay", delay);
}

void UIAnchorSetter::UpdateUIAnchor() {
    const Vec2 screen = getscreenheightwidth();
    const Vec2 point = landscape && isLandscape() ? landscape->pointIn(screen) : pointIn(screen);
    if (doUseWorldPosition)
        object().setWorldXY(point);
    else
        object().setXY(point);
}

void UIAnchorSetter::UpdateUIAnchor(UIAnchor anchor, float height, float width) {
    static_cast<ScreenAnchor&>(*this) = {anchor, height, width};
    // Must go before the move, or a landscape screen would still use the old landscape anchor.
    landscape.reset();
    UpdateUIAnchor();
}

void CustomAnchorSetter::configure(const Markup& markup) {
    if (markup.read("Anchor_L", anchor_) && anchor_.size() != 2 && anchor_.size() != 4) {
        markup.complain("Anchor_L must be a point or two corners");
        // An empty list makes layOut leave the anchors alone; it indexes the list by position and
        // relies on two or four numbers.
        anchor_.clear();
    }
    markup.read("Pivot_L", pivot_);
    markup.read("Position_L", position_);
    markup.read("size_L", size_);
    markup.read("offsets_L", offsets_);
    markup.read("scale_L", scale_);
}

void CustomAnchorSetter::onEnable() {
    Layout::onEnable();
    after(0.6f, [this] { CheckForPowerPanel(); });
}

void CustomAnchorSetter::CheckForPowerPanel() {
    if (object().name != "Power-Container") return;
    // Replaces the remembered portrait place too, keeping its depth, so later changes of
    // orientation return here and not to the template's place.
    portrait_.position = Vec3(30, -150, portrait_.position.z);
    position_ = Vec2(200, -30);
    layOut();
}

// Only what differs between the orientations is touched, so the rest stays free for tweens.
void CustomAnchorSetter::layOut() {
    Object& rect = object();
    const bool wide = isLandscape();
    if (!anchor_.empty()) {
        rect.anchorMin = wide ? Vec2(anchor_[0], anchor_[1]) : portrait_.anchorMin;
        // With two numbers both corners read the same pair, so "0 0.5" gives (0, 0.5) for minimum
        // and maximum; with four, the last two are the maximum.
        rect.anchorMax = wide ? Vec2(anchor_[anchor_.size() - 2], anchor_.back()) : portrait_.anchorMax;
    }
    if (pivot_) rect.pivot = wide ? *pivot_ : portrait_.pivot;
    // Offsets govern size and place together, so portrait has to restore both. This runs before
    // position_ and size_ are applied, which therefore win when they are given as well.
    if (offsets_ && wide) {
        setOffsets(rect, {{offsets_->x, offsets_->y}, {offsets_->z, offsets_->w}});
    } else if (offsets_) {
        rect.size = portrait_.size;
        rect.setXY(portrait_.position);
    }
    if (position_) rect.setXY(wide ? *position_ : Vec2(portrait_.position));
    if (size_) rect.size = wide ? *size_ : portrait_.size;
    if (scale_) rect.scale = wide ? *scale_ : portrait_.scale;
}

}  // namespace puffmere
