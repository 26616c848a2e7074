#include "core/window_transition.h"

#include "core/audio_components.h"
#include "core/game_controller.h"
#include "engine/ui/widget.h"

namespace puffmere {
namespace {

constexpr float backLayOpacity = 0.8f;
constexpr float backLayFade = 0.4f;
constexpr float boxEntrance = 0.35f;
constexpr float boxExit = 0.2f;
constexpr float buttonsAfterBox = 0.15f;
constexpr float buttonEntrance = 0.35f;
constexpr float buttonStagger = 0.2f;
// The rest between the last button's arrival and the highlight loop.
constexpr float buttonsSettle = 2;
constexpr float highlightPunch = 1;
constexpr std::string_view entrance = "StartAnimation";

std::vector<Ref<Object>> findAll(const Object& popup, const std::vector<std::string>& names) {
    std::vector<Ref<Object>> found;
    for (const std::string& name : names) {
        if (const Ref<Object> part = popup.findDeep(name))
            found.push_back(part);
        else
            reportError("{} has no button \"{}\"", popup.path(), name);
    }
    return found;
}

// A frozen game drops every delay.
float unlessFrozen(float delay) { return Time::scale > 0 ? delay : 0; }

void dim(Ref<Object> backLay, float delay) {
    if (!backLay) return;
    stopTweens(backLay);
    backLay->show();
    backLay->opacity = 0;
    fadeTo(backLay, backLayOpacity, backLayFade).ease(Ease::Linear).delay(unlessFrozen(delay)).realTime();
}

void undim(Ref<Object> backLay, float delay, float time) {
    if (!backLay) return;
    stopTweens(backLay);
    fadeTo(backLay, 0, time).ease(Ease::Linear).delay(unlessFrozen(delay)).realTime().thenHide();
}

Ref<Object> sceneBackLay() { return controller().UICanvas ? controller().UICanvas->find("WindowBackLay") : nullptr; }

void showAfter(float delay, Ref<Object> object) {
    controller().after(delay, [object] {
        if (object) object->show();
    });
}

}  // namespace

REGISTER_COMPONENT(WindowTransition);

void WindowTransition::configure(const Markup& markup) {
    markup.read("doRequireBackLay", doRequireBackLay);
    markup.read("doAddInitTransition", doAddInitTransition);
    markup.read("doAnimateButtons", doAnimateButtons);
    markup.read("doAddRemoveTransition", doAddRemoveTransition);
    markup.read("setDelayForButtonAnimation", setDelayForButtonAnimation);
    markup.read("transitionStartDelay", transitionStartDelay);
    markup.read("transitionEndDelay", transitionEndDelay);
    markup.read("ButtonHighlightAnimationDelay", ButtonHighlightAnimationDelay);
    markup.read("Buttons", buttonNames_);
    markup.read("HighlightButtons", highlightNames_);
}

void WindowTransition::onCreate() {
    PopupBox = object().find("PopupBox");
    Img_WindowBackLay = object().find("BackLay");
    Buttons = findAll(object(), buttonNames_);
    HighlightButtons = findAll(object(), highlightNames_);
}

void WindowTransition::onEnable() {
    if (doRequireBackLay) ActivateWindowBackLay(transitionStartDelay);
    if (!doAddInitTransition) {
        startButtonAnimation(0);
        start(HighlightButtonAnimation(0));
    } else if (PopupBox) {
        start(AddWindowInitTransition());
    }
}

// A popup that is hidden half-way must open from a clean state the next time.
void WindowTransition::onDisable() {
    finishEntrance();
    if (Img_WindowBackLay) stopTweens(Img_WindowBackLay);
}

Routine WindowTransition::AddWindowInitTransition() {
    const float delay = unlessFrozen(transitionStartDelay);
    // The box takes its scale for the orientation when it is enabled, which may be after this.
    if (auto* layout = PopupBox->tryGet<BoxLayout>()) layout->layOut();
    bringIn(PopupBox, delay, boxEntrance);
    const float buttonsIn = startButtonAnimation(delay + buttonsAfterBox);
    PopUpAudio::PlayPopupSound(delay);
    if (doAnimateButtons) start(HighlightButtonAnimation(buttonsIn + buttonsSettle));

    co_await realSeconds(delay + boxEntrance);
    if (auto* layout = PopupBox->tryGet<BoxLayout>()) layout->OnHelpAnimationCompletes();
}

// Returns when the last button sets off.
float WindowTransition::startButtonAnimation(float delay) {
    if (!doAnimateButtons) return delay;
    for (const Ref<Object>& button : Buttons) {
        if (!button || !button->activeSelf()) continue;
        bringIn(button, delay, buttonEntrance);
        if (setDelayForButtonAnimation) delay += buttonStagger;
    }
    return delay;
}

void WindowTransition::bringIn(Ref<Object> object, float delay, float time) {
    const Vec2 scale = std::exchange(object->scale, Vec2(0));
    entrants_.push_back({object, scale});
    scaleTo(object, scale, time).ease(Ease::OutBack).delay(delay).realTime().named(entrance);
}

// A button hidden on the way in, such as a list's send button with nobody to send to, holds no entrance up.
bool WindowTransition::isOpening() const {
    return std::ranges::any_of(entrants_, [](const Entrant& each) {
        return each.object && each.object->active() && hasTween(each.object, entrance);
    });
}

void WindowTransition::finishEntrance() {
    for (const auto& [object, scale] : std::exchange(entrants_, {})) {
        if (!object || !hasTween(object, entrance)) continue;
        stopTweens(object, entrance);
        object->scale = scale;
    }
}

Routine WindowTransition::HighlightButtonAnimation(float firstDelay) {
    if (HighlightButtons.empty()) co_return;
    if (firstDelay > 0) co_await seconds(firstDelay);
    for (int index = -1; !HighlightButtons.empty();) {
        co_await seconds(ButtonHighlightAnimationDelay);
        const Ref<Object> button = nextHighlight(index);
        if (!button) continue;
        PopUpAudio::PlayPopupButtonSound();
        punchScale(button, {-0.3f, 0.4f}, highlightPunch);
        co_await seconds(highlightPunch);
    }
}

// The first visible button after the one punched last, going round.
Ref<Object> WindowTransition::nextHighlight(int& index) const {
    const int count = static_cast<int>(HighlightButtons.size());
    for (int tried = 0; tried < count; ++tried) {
        index = (index + 1) % count;
        if (const Ref<Object>& button = HighlightButtons[index]; button && button->active()) return button;
    }
    return nullptr;
}

void WindowTransition::AddWindowInitTransition(const Slide& slide) {
    if (PopupBox) moveTo(PopupBox, slide.to, slide.time).ease(slide.ease).delay(unlessFrozen(slide.delay)).realTime();
}

void WindowTransition::ActivateWindowBackLay(float delay) { dim(Img_WindowBackLay, delay); }

// It must be clear by the time the popup is destroyed, or the screen would flash.
void WindowTransition::DeactivateWindowBackLay(float delay) { undim(Img_WindowBackLay, delay, boxExit); }

void WindowTransition::OnWindowBackLayInvisible() const {
    if (Img_WindowBackLay) Img_WindowBackLay->hide();
}

void WindowTransition::RemoveThisWindow() {
    stopAllRoutines();
    // A popup on its way out takes no more presses, even if the gate is reopened meanwhile.
    for (const Ref<Widget>& widget : object().all<Widget>())
        if (&widget->object() != &object()) widget->setEnabled(false);

    if (doAddRemoveTransition) DeactivateWindowBackLay(transitionEndDelay);
    if (!doAddRemoveTransition || !PopupBox) {
        object().destroy(unlessFrozen(transitionEndDelay));
        return;
    }
    stopTweens(PopupBox);
    scaleTo(PopupBox, 0, boxExit).ease(Ease::Linear).delay(unlessFrozen(transitionEndDelay)).realTime();
    afterReal(boxExit, [this] { object().destroy(); });
}

void ActivateWindowBackLay() { dim(sceneBackLay(), 0); }

void DeactivateWindowBackLay() { undim(sceneBackLay(), 0, backLayFade); }

// The entrance starts with the showing, and takes the box from nothing to its size.
void ActivePrefab(Ref<Object> popup) { showAfter(0.1f, popup); }

void ActiveHelpObj(Ref<Object> help) { showAfter(0.2f, help); }

}  // namespace puffmere
