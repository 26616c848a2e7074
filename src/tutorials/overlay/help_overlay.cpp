/*
 * Builds a tutorial's picture in layers and fits it anew in each late update, so that it follows
 * moving objects and a turning screen. The order there matters: the holes go to their spots, then
 * the box is placed clear of `subjects`, and last the skip button, which also keeps clear of the
 * box where it now stands. `fallSilent` empties the references to hand, box and skip button as it
 * sends them off, so later frames place nothing that is on its way out.
 */
#include "tutorials/overlay/help_overlay.h"

#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/screen.h"
#include "engine/render/stage.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "layout/orientation_detector.h"
#include "tutorials/overlay/box_placement.h"
#include "tutorials/overlay/hand_anim.h"

namespace puffmere {
namespace {

const Vec2 portraitReference{640, 960};
const Vec2 landscapeReference{1088, 720};
constexpr float fadeTime = 0.2f;
// Between a long word and the round ends of its button.
constexpr float labelRoom = 24;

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
    // The listener hears only of later changes, so the first reference is set here.
    fit();
}

void HelpOverlay::dim(float darkness, bool frosted) {
    fallSilent();
    for (const Spotlight& spotlight : std::exchange(spotlights_, {})) spotlight.hole->destroy();
    Rgba& tint = get<Image>("Shade/BlackBg").tint;
    // The first call keeps the template's tint before it is overwritten, so a plain dimming after
    // a frosted one gets its colour back. The alpha comes from `darkness` either way.
    if (!shade_) shade_ = tint;
    tint = (frosted ? Rgba{} : *shade_).withAlpha(darkness);
    fadeShade(1);
}

void HelpOverlay::fadeShade(float opacity) {
    // A fade still running towards another opacity would fight the new one.
    stopTweens(child("Shade"));
    fadeTo(child("Shade"), opacity, fadeTime).ease(Ease::Linear).realTime();
}

// Call it after `dim`, which drops the spotlights it finds. The hole gets its place and size from
// `lateUpdate`.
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
    // Only the opacity waits; the motion has been started above. With a delay of 1 the hand is
    // unseen for a second and in full view after 1.2.
    hand_->object().opacity = 0;
    fadeTo(hand_->object(), 1, fadeTime).delay(style.delay).realTime();
}

helpBox& HelpOverlay::showBox(const Speech& speech) {
    // The old box shrinks under its own holder, which is no longer placed once `box_` changes,
    // while the new one pops in under another.
    if (box_) box_->leave();
    Object& holder = Object::create("Speech", object());
    box_ = instantiate(speech.boxTemplate(), holder).get<helpBox>();
    box_->say(speech);
    return *box_;
}

namespace {

bool holdsButton(const Object& object) { return object.tryGet<Button>() != nullptr; }

}  // namespace

// The button grows by what its label lacks: a label measuring 120 at a shrinkage of 0.8 wants 150,
// so in a room of 100 the button widens by 50, and by 24 for the round ends.
Object& HelpOverlay::GenerateSkipButton(const BoxPlace& place, std::vector<Spot> obstacles) {
    if (skip_) skip_->destroy();
    std::vector<Ref<Object>> buttons;
    // The buttons are gathered once, here, and `placeSkip` passes over those that have since gone
    // or are inactive. The overlay's own are left out, as the box is kept clear of as a whole.
    for (const CanvasObject& shown : canvasObjectsFrontToBack(holdsButton)) {
        if (!shown.object->isWithin(object())) buttons.push_back(shown.object);
    }
    skip_ = instantiate("Prefabs/GamePlay/SkipButton", object());
    // A long word widens it, rather than shrinking to be read.
    if (const Text& label = skip_->get<Text>("Label"); label.shrinkage() < 1)
        skip_->size.x += label.measure().x / label.shrinkage() - label.object().rect().size().x + labelRoom;
    // This also empties `keptClear`. The list that `placeSkip` compares with it holds at least the
    // overlay's rectangle, so the first placing is never skipped.
    skipPlacing_ = {.place = place, .buttons = std::move(buttons), .obstacles = std::move(obstacles)};
    placeSkip();
    return *skip_;
}

void HelpOverlay::fallSilent(bool atOnce) {
    if (const Ref<HandAnim> hand = std::exchange(hand_, nullptr)) hand->object().destroy();
    // It takes no touch in the frames before it is destroyed.
    if (const Ref<Object> skip = std::exchange(skip_, nullptr)) {
        skip->setActive(false);
        skip->destroy();
    }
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
    // A fade under way would otherwise go on changing the opacity after it is set to 0.
    stopTweens(child("Shade"));
    child("Shade").opacity = 0;
}

void HelpOverlay::close(bool atOnce) {
    clear(atOnce);
    if (atOnce) {
        object().setActive(false);
        object().destroy();
    } else {
        // The 0.2 seconds of the fade also cover the 0.15 that the box takes to shrink away.
        afterReal(fadeTime, [this] { object().destroy(); });
    }
}

std::vector<Rect> HelpOverlay::subjects() const {
    std::vector<Rect> rects;
    // The hand goes first because a box without a place of its own takes its wanted height from
    // the front of this list: from the hand if there is one, else from the first lit spot.
    if (hand_ && hand_->live()) rects.push_back(hand_->reach());
    for (const Spotlight& spotlight : spotlights_) {
        // `seenBy` reads through the spot's object, so a spot whose object is gone has to be
        // passed over before the call.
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
    if (skip_) placeSkip();
}

// The box itself pops in and out by its scale, so it is its holder that is placed and shrunk.
void HelpOverlay::HelpOrientationPosChanges() {
    const std::vector<Rect> keepClear = subjects();
    const Rect extent = box_->extent();
    const float largest = box_->largestScale(isLandscape());
    Vec2 wanted{0, keepClear.empty() ? 0 : keepClear.front().centre().y};
    // The place is meant for the box's origin, but `placeBox` works with the middle of the extent.
    // In a frame centred on its origin, a footroom of 40 puts that middle 20 lower, so at a
    // largest scale of 0.8 the wanted point moves down by 16.
    if (const std::optional<BoxPlace>& at = box_->place())
        wanted = (isLandscape() ? at->landscape : at->portrait) * designPixelsPerUnit + extent.centre() * largest;
    const Rect place = placeBox(extent.size() * largest, object().rect(), keepClear, wanted);

    Object& holder = *box_->object().parent();
    // An extent 400 wide that was given a place 320 wide yields 0.8. The next line takes off the
    // extent's middle at that scale, so that it lands on the middle of the place.
    holder.scale = place.size() / extent.size();
    holder.setXY(place.centre() - extent.centre() * holder.scale);
}

// Placed anew only when what it keeps clear of has moved, as when the screen turns: it goes round every cell. Where
// there is no room beside the obstacles, it keeps clear of the box, of what is lit and of the other buttons alone.
void HelpOverlay::placeSkip() {
    std::vector<Rect> keepClear = subjects();
    // The extent goes through the holder's transform alone, so the scale of the box's own pop-in
    // does not make the button move.
    if (box_) keepClear.push_back(box_->object().parent()->localTransform().bounds(box_->extent()));
    for (const Ref<Object>& button : skipPlacing_.buttons) {
        if (button && button->active()) keepClear.push_back(Spot{button}.seenBy(object()));
    }
    // What must be avoided stands before this count and the obstacles after it, so the second
    // attempt can take just the front of the list.
    const std::size_t needed = keepClear.size();
    for (const Spot& obstacle : skipPlacing_.obstacles) {
        if (obstacle.object && obstacle.object->active()) keepClear.push_back(obstacle.seenBy(object()));
    }
    // The overlay's rectangle is there only for the comparison, so that a change of screen size
    // counts as a move. It is taken off again before placing, since it would leave no room at all.
    keepClear.push_back(object().rect());
    // The hand's `reach` spans its whole path, so its motion alone does not change the list from
    // frame to frame.
    if (keepClear == skipPlacing_.keptClear) return;
    skipPlacing_.keptClear = keepClear;
    keepClear.pop_back();

    Object& skip = *skip_;
    const Rect own = skip.rect();
    const BoxPlace& at = skipPlacing_.place;
    const Vec2 wanted = (isLandscape() ? at.landscape : at.portrait) * designPixelsPerUnit;
    std::optional<Rect> place = placeButton(own.size(), object().rect(), keepClear, wanted);
    if (!place) place = placeButton(own.size(), object().rect(), std::span(keepClear).first(needed), wanted);
    // With no room either way the button stands at the wanted point in full size, even if it
    // covers something there.
    const Rect chosen = place.value_or(Rect::around(wanted, own.size()));
    skip.scale = chosen.size() / own.size();
    skip.setXY(chosen.centre() - own.centre() * skip.scale);
}

}  // namespace puffmere
