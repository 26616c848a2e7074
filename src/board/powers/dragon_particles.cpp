/*
 * Draws the disco gauge and decides when a full one may be tapped. `DragonBar` passes in the
 * missing share, which `MoveBarParticle` turns into a percentage and animates. `OnFireBarFull`
 * lights the bar, at once or after a short celebration, and a delayed call then sets `ready_`.
 * `deactivateOnFireParticles` undoes all of this, including steps still pending.
 */
#include "board/powers/dragon_particles.h"

#include "board/flow/praise.h"
#include "board/powers/dragon_bar.h"
#include "engine/audio/audio_source.h"
#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "locale/locale_text.h"

namespace puffmere {

namespace {

constexpr std::string_view fillTween = "setPercent";
constexpr std::string_view readySequence = "textDisplay";
constexpr std::string_view enableTouch = "enableTouch";
constexpr float fillTime = 1;
constexpr float touchDelay = 2;

}  // namespace

REGISTER_COMPONENT(dragonParticles);

// Without a level the bar counts as unlocked; with one, the button is disabled and the level
// appears on the lock.
void dragonParticles::showLock(std::optional<int> unlockLevel) {
    get<Button>().interactable = !unlockLevel;
    child("Dragon/PlusButton").setActive(!unlockLevel);
    child("barValue").setActive(!unlockLevel);
    child("Dragon/disableBG").setActive(unlockLevel.has_value());
    if (!unlockLevel) return;
    get<LocaleText>("Dragon/disableBG/Level_bg/unlock-leveltxt")
        .SetLocaleFormattedTextID("txt_level", "###", std::to_string(*unlockLevel));
}

void dragonParticles::showPercent(int percent) {
    // Updated at each step of the animation, so a new one can start from what is on screen.
    percent_ = percent;
    get<Image>("Dragon/FillBar").fill = static_cast<float>(percent) / 100;
    get<Text>("barValue/valueText").setText(fmt::format("{}%", percent));
}

void dragonParticles::setPercent(int Progress) {
    // A fill animation still running would overwrite the new value at its next step.
    stopTweens(*this, fillTween);
    showPercent(Progress);
}

// `Progress` is the missing share: 0.75 fills the bar to 25 %. The sound plays only when the bar
// rises, and is not restarted while it is playing.
void dragonParticles::MoveBarParticle(float Progress) {
    const int target = getPercentOfVal(Progress);
    AudioSource& DragonBarFill = get<AudioSource>();
    if (percent_ < target && !DragonBarFill.isPlaying()) DragonBarFill.play();
    stopTweens(*this, fillTween);
    tweenValue(*this, static_cast<float>(percent_), static_cast<float>(target), fillTime,
               [this](float percent) { showPercent(static_cast<int>(std::lround(percent))); })
        .ease(Ease::Linear)
        .named(fillTween);
}

void dragonParticles::burst() {
    Object& blast = child("ParticleBar/bar collect blast");
    // Hidden first, so that showing it starts the effect afresh when balls land in quick
    // succession.
    blast.hide();
    blast.show();
}

void dragonParticles::OnFireBarFull(bool isLevelStart) {
    if (lit_) return;
    // At a level's start, or while the object is inactive, the bar lights up without the
    // celebration.
    if (isLevelStart || !object().active()) {
        ActivateOnFireParticle();
    } else if (!isRunning(readySequence)) {
        start(textDisplay(), readySequence);
    }
}

Routine dragonParticles::textDisplay() {
    co_await until([] { return !praise().satOnScreen; });
    co_await seconds(1);
    audio::play("DinoReady");
    co_await seconds(0.3f);
    get<Animator>().trigger("StartActiveAnimation");
    audio::play("DragonTrailEffectSound");
    // The bar lights up only after the animation has run its length.
    co_await seconds(get<Animator>().length());
    ActivateOnFireParticle();
}

void dragonParticles::ActivateOnFireParticle() {
    stop(readySequence);
    audio::play("DragonBarFull");
    setLit(true);
    // Lit at once but tappable two seconds later. The call is named so that emptying the bar can
    // cancel it.
    after(touchDelay, [this] { ready_ = true; }, enableTouch);
}

void dragonParticles::deactivateOnFireParticles() {
    stop(readySequence);
    // Without this, a call still pending would set `ready_` again after the reset.
    cancelCalls(enableTouch);
    ready_ = false;
    setLit(false);
}

// The one place where `lit_` changes, which keeps it in step with the visible parts.
void dragonParticles::setLit(bool lit) {
    lit_ = lit;
    child("Dragon/EnableBG").setActive(lit);
    child("EnableParticles").setActive(lit);
    get<Image>("Dragon/PlusButton").setSprite(lit ? "dragon-ready" : "add-power");
    get<Animator>().play(lit ? "dragonScale" : "rest");
}

}  // namespace puffmere
