/*
 * Fills a help box from its speech, pops it in and in the end shrinks it to nothing, and lets its
 * buttons grow in, appear whole or pulse. `say` may set `whole_`, which `onStart` reads to choose
 * between popping in and standing there at full size, so `say` has to come first. The room that
 * buttons take below the frame is kept in `footroom_`, and `extent` hands it on to whatever places
 * the box.
 */
#include "tutorials/overlay/help_box.h"

#include "core/audio_components.h"
#include "engine/render/animator.h"
#include "engine/render/screen.h"
#include "engine/ui/widget.h"
#include "locale/locale_manager.h"
#include "locale/locale_text.h"

namespace puffmere {
namespace {

constexpr float popInTime = 0.3f;
constexpr float okRoom = 20;
constexpr float leaveTime = 0.15f;
constexpr float buttonGrowTime = 0.4f;
constexpr float pulseScale = 1.1f;
constexpr float pulseTime = 1;

// How far a button reaches below the point its position counts from, taking its origin as its
// middle: one 60 high at y = -10 reaches 30 + 10 = 40 down.
float hangsDown(const Object& button) { return button.size.y / 2 - button.position.y; }

}  // namespace

REGISTER_COMPONENT(helpBtnAnimation);
REGISTER_COMPONENT(helpBox);

void helpBtnAnimation::enterAfter(float delay) {
    scaleTo(*this, 1.f, buttonGrowTime)
        .delay(delay)
        .realTime()
        .onBegin(this, [] { PopUpAudio::PlayPopupButtonSound(); })
        .then(this, [this] { enter(); });
}

// The delay and the entrance may end in either order. Each sets its own flag and looks at the
// other's, so the later of the two starts the pulse.
void helpBtnAnimation::pulseAfter(float delay) {
    after(delay, [this] {
        pulseDue_ = true;
        if (entered_) pulse();
    });
}

void helpBtnAnimation::enter() {
    entered_ = true;
    if (pulseDue_) pulse();
}

void helpBtnAnimation::pulse() {
    // The tween runs from the present scale to 1, so the scale jumps to 1.1 first; from 1 there
    // would be nothing to swing between.
    object().scale = Vec2{pulseScale};
    scaleTo(*this, 1.f, pulseTime).ease(Ease::InOutSine).realTime().pingPong();
}

void helpBtnAnimation::appearAfter(float delay) {
    const auto appear = [this] {
        object().scale = Vec2{1};
        object().show();
        enter();
    };
    // One that comes at once is there in the frame of its box, and takes a touch in it.
    if (delay <= 0) return appear();
    object().hide();
    after(delay, appear);
}

void helpBox::say(const Speech& speech) {
    largestScale_ = speech.scale;
    landscapeScale_ = speech.landscapeScale.value_or(speech.scale);
    place_ = speech.place;
    if (!speech.popsIn) arriveWhole();
    const bool english = localeManager().currentLocale() == Locales::EN;
    get<LocaleText>("HelpText")
        .SetLocaleTextID(english && !speech.englishText.empty() ? speech.englishText : speech.text);
    if (speech.picture) speech.picture(child("circle"));
    if (const Ref<Object> title = object().find("Title")) {
        const bool titled = (english || speech.translatesTitle) && !speech.title.empty();
        title->setActive(titled);
        if (titled) {
            title->get<LocaleText>().SetLocaleTextID(speech.title);
            if (speech.pictureX) child("circle").position.x = *speech.pictureX * designPixelsPerUnit;
        } else {
            // With the title hidden, `pictureX` goes unused.
            child("circle").position.x = 0;
        }
    }
    for (const Ref<Animator>& animator : object().all<Animator>()) animator->clock = Clock::Real;
}

void helpBox::onStart() {
    PopUpAudio::PlayPopupSound();
    if (!whole_) scaleTo(*this, 1.f, popInTime).ease(Ease::OutBack).realTime();
    if (const Ref<Object> girl = object().find("girl")) girl->get<Animator>().trigger("hi");
}

Object& helpBox::addOkButton() {
    // With the origin in the middle, 20 more height is 10 at each end. Lifting the parts by 10
    // gathers all 20 at the foot, and the button is made after that, so that it is not lifted too.
    object().size.y += okRoom;
    for (const Ref<Object>& part : object().children()) part->position.y += okRoom / 2;
    Object& button = instantiate("Prefabs/GamePlay/btnPurple", object());
    footroom_ = std::max(footroom_, hangsDown(button));
    return button;
}

Rect helpBox::extent() const {
    const Rect frame = object().rect();
    return {frame.min - Vec2(0, footroom_), frame.max + Vec2(0, headroom_)};
}

void helpBox::arriveWhole() {
    whole_ = true;
    object().scale = Vec2(1);
}

void helpBox::leave() {
    setEnabled(false);
    for (const Ref<Widget>& widget : object().all<Widget>()) widget->setEnabled(false);
    // This must come before the new tween: a pop-in still under way would pull the scale back
    // towards 1.
    stopTweens(*this);
    scaleTo(*this, 0.f, leaveTime).ease(Ease::InQuad).realTime().thenDestroy();
    cancelAllCalls();
}

}  // namespace puffmere
