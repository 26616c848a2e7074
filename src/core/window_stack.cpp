/*
 * Creates popups from templates and tracks them in stack_, whose last live entry is the front one.
 * open spawns and then pushes; close and dismiss erase the entry before the popup leaves the
 * screen. FrontWindowOnly consults the same stack in lateUpdate, to hide its control while another
 * popup is in front.
 */
#include "core/window_stack.h"

#include "core/game_controller.h"
#include "core/touch_gate.h"
#include "core/window_transition.h"
#include "engine/ui/button.h"

namespace puffmere {
namespace {

void takeOffScreen(Object& popup) {
    if (auto* transition = popup.tryGet<WindowTransition>())
        transition->RemoveThisWindow();
    else
        popup.destroy();
}

}  // namespace

WindowStack& windows() {
    static PerRun<WindowStack> stack;
    return *stack;
}

Ref<Object> WindowStack::open(std::string_view path, Duplicates duplicates) {
    // A refused duplicate or a missing template gives null here, which PushWindow ignores.
    const Ref<Object> popup = SpawnPrefabFromResources(path, duplicates);
    PushWindow(popup);
    return popup;
}

Ref<Object> WindowStack::SpawnPrefabFromResources(std::string_view path, Duplicates duplicates) {
    // "popups/Shop" gives "Shop". Without a slash rfind gives npos, npos + 1 wraps to 0, and the
    // whole path is the name.
    const std::string_view name = path.substr(path.rfind('/') + 1);
    if (duplicates == Duplicates::Refuse && Object::findActive(name)) return nullptr;
    if (!hasTemplate(path)) {
        reportError("there is no template \"{}\"", path);
        return nullptr;
    }
    Object& popup = instantiate(path, controller().UICanvas);
    popup.show();
    return popup;
}

Ref<Object> WindowStack::LoadPrefabFromResource(std::string_view path) {
    if (!hasTemplate(path)) {
        reportError("there is no template \"{}\"", path);
        return nullptr;
    }
    Object& object = instantiate(path);
    object.show();
    return object;
}

void WindowStack::close(Ref<Object> popup) {
    if (!contains(popup)) return;
    touchGate().DisableTouchForDelay();
    // Erased before the events, so a listener that peeks no longer finds this popup in front.
    std::erase(stack_, popup);
    const std::string name = popup->name;
    OnScreenStatusUpdatedEvent.raise(false, name);
    OnScreenStatusUpdatedEventBannerAds.raise(false, name);
    takeOffScreen(*popup);
}

void WindowStack::dismiss(Ref<Object> popup) {
    if (!popup) return;
    std::erase(stack_, popup);
    takeOffScreen(*popup);
}

void WindowStack::PushWindow(Ref<Object> popup) {
    if (!popup || contains(popup)) return;
    // Raised before the push, so a listener that peeks still sees the former front popup.
    OnScreenStatusUpdatedEventBannerAds.raise(true, popup->name);
    std::erase(stack_, Ref<Object>());
    stack_.push_back(popup);
}

Ref<Object> WindowStack::PopWindow() {
    // Null when no live popup is left, and then null is what the caller gets.
    const Ref<Object> top = PeekWindow();
    std::erase(stack_, top);
    return top;
}

// A popup that was destroyed without being closed no longer counts.
Ref<Object> WindowStack::PeekWindow() const {
    const auto top = std::find_if(stack_.rbegin(), stack_.rend(), [](const auto& popup) { return bool(popup); });
    return top == stack_.rend() ? nullptr : *top;
}

std::string WindowStack::PeekWindowName() const { return empty() ? "" : PeekWindow()->name; }

bool WindowStack::contains(Ref<Object> popup) const {
    return popup && std::ranges::find(stack_, popup) != stack_.end();
}

REGISTER_COMPONENT(FrontWindowOnly);

void FrontWindowOnly::lateUpdate() {
    Object* popup = &object();
    while (popup && !windows().contains(popup)) popup = popup->parent();
    const bool behind = popup && windows().PeekWindow().get() != popup;
    // Acts only on a change. Without this, the second frame behind would save the opacity 0 in
    // opacity_, and the control would stay invisible once its popup is in front again.
    if (behind == behind_) return;
    behind_ = behind;
    if (behind) opacity_ = object().opacity;
    object().opacity = behind ? 0 : opacity_;
    if (auto* button = object().tryGet<Button>()) button->interactable = !behind;
}

std::vector<std::string> WindowStack::names() const {
    std::vector<std::string> names;
    for (const auto& popup : stack_)
        if (popup) names.push_back(popup->name);
    return names;
}

}  // namespace puffmere
