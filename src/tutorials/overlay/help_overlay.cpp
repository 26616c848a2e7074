#include "tutorials/overlay/help_overlay.h"

#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/screen.h"
#include "layout/orientation_detector.h"
#include "tutorials/overlay/box_placement.h"
#include "tutorials/overlay/hand_anim.h"

namespace puffmere {
namespace {

const Vec2 portraitReference{640, 960};
const Vec2 landscapeReference{1088, 720};
constexpr float fadeTime = 0.2f;

}  // namespace

REGISTER_COMPONENT(HelpOverlay);

HelpOverlay& HelpOverlay::open(Object& parent, std::string name) {
    Object& helpRoot = instantiate("Tutorials/Overlay", parent);
    helpRoot.name = std::move(name);
    return helpRoot.get<HelpOverlay>();
}

void HelpOverlay::onCreate() {
    const auto fit = [this] { get<Canvas>().setReference(isLandscape() ? landscapeReference : portraitReference); };
    listen(OrientationDetector::OnOrientationChanged, [fit](Orientation) { fit(); });
    fit();
}

void HelpOverlay::dim(float darkness, bool frosted) {
    fallSilent();
    for (const Spotlight& spotlight : std::exchange(spotlights_, {})) spotlight.hole->destroy();
    Rgba& tint = get<Image>("Shade/BlackBg").tint;
    if (!shade_) shade_ = tint;
    tint = (frosted ? Rgba{} : *shade_).withAlpha(darkness);
    fadeShade(1);
}

void HelpOverlay::fadeShade(float opacity) {
    stopTweens(child("Shade"));
    fadeTo(child("Shade"), opacity, fadeTime).ease(Ease::Linear).realTime();
}

void HelpOverlay::light(Spot spot) {
    spotlights_.push_back({std::move(spot), instantiate("Prefabs/GamePlay/BgBoxMask", child("Shade"))});
}

void HelpOverlay::showHand(Spot from, Spot to, HandStyle style) {
    if (hand_) hand_->object().destroy();
    hand_ = instantiate("Prefabs/GamePlay/Hand", object()).get<HandAnim>();
    hand_->fromAbove = style.fromAbove;
    hand_->fromLeft = style.fromLeft;
    if (style.bobs)
        hand_->StartBobbing(std::move(from));
    else
        hand_->StartHandAnim(std::move(from), std::move(to));
    if (style.delay <= 0) return;
    hand_->object().opacity = 0;
    fadeTo(hand_->object(), 1, fadeTime).delay(style.delay).realTime();
}

helpBox& HelpOverlay::showBox(const Speech& speech) {
    if (box_) box_->leave();
    Object& holder = Object::create("Speech", object());
    box_ = instantiate(speech.boxTemplate(), holder).get<helpBox>();
    box_->say(speech);
    return *box_;
}

void HelpOverlay::fallSilent(bool atOnce) {
    if (const Ref<HandAnim> hand = std::exchange(hand_, nullptr)) hand->object().destroy();
    const Ref<helpBox> box = std::exchange(box_, nullptr);
    if (!box) return;
    if (atOnce) {
        // Its buttons go with it, so that nothing takes a touch in the frames before it is destroyed.
        box->object().setActive(false);
        box->object().destroy();
    } else {
        box->leave();
    }
}

void HelpOverlay::clear(bool atOnce) {
    fallSilent(atOnce);
    if (!atOnce) return fadeShade(0);
    stopTweens(child("Shade"));
    child("Shade").opacity = 0;
}

void HelpOverlay::close(bool atOnce) {
    clear(atOnce);
    if (atOnce) {
        object().setActive(false);
        object().destroy();
    } else {
        afterReal(fadeTime, [this] { object().destroy(); });
    }
}

std::vector<Rect> HelpOverlay::subjects() const {
    std::vector<Rect> rects;
    if (hand_ && hand_->live()) rects.push_back(hand_->reach());
    for (const Spotlight& spotlight : spotlights_) {
        if (spotlight.spot.object) rects.push_back(spotlight.spot.seenBy(object()));
    }
    return rects;
}

void HelpOverlay::lateUpdate() {
    for (const auto& [spot, hole] : spotlights_) {
        hole->setActive(bool(spot.object));
        if (!spot.object) continue;
        const Rect rect = spot.seenBy(object());
        hole->setXY(rect.centre());
        hole->size = rect.size();
    }
    if (box_) HelpOrientationPosChanges();
}

// The box itself pops in and out by its scale, so it is its holder that is placed and shrunk.
void HelpOverlay::HelpOrientationPosChanges() {
    const std::vector<Rect> keepClear = subjects();
    const Rect extent = box_->extent();
    const float largest = box_->largestScale(isLandscape());
    Vec2 wanted{0, keepClear.empty() ? 0 : keepClear.front().centre().y};
    if (const std::optional<BoxPlace>& at = box_->place())
        wanted = (isLandscape() ? at->landscape : at->portrait) * designPixelsPerUnit + extent.centre() * largest;
    const Rect place = placeBox(extent.size() * largest, object().rect(), keepClear, wanted);

    Object& holder = *box_->object().parent();
    holder.scale = place.size() / extent.size();
    holder.setXY(place.centre() - extent.centre() * holder.scale);
}

}  // namespace puffmere
