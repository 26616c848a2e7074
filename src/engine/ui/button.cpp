/*
 * Turns touches into events, which a button that is not interactable holds back, and keeps a
 * toggle's marks in step with its state.
 */
#include "engine/ui/button.h"

namespace engine {

REGISTER_COMPONENT(Button);
REGISTER_COMPONENT(Toggle);

void Button::configure(const Markup& markup) {
    Widget::configure(markup);
    markup.read("interactable", interactable);
}

void Button::onPress(const Touch&) {
    if (interactable) heldChanged.raise(true);
}

// Raised even when not interactable, so a button switched off while held still reports its
// release.
void Button::onRelease(const Touch&) { heldChanged.raise(false); }

void Button::onClick(const Touch&) {
    if (interactable) clicked.raise();
}

void Toggle::configure(const Markup& markup) {
    Button::configure(markup);
    markup.read("on", on_);
    markup.read("onMark", onMark_);
    markup.read("offMark", offMark_);
}

void Toggle::setOn(bool on) {
    on_ = on;
    if (!onMark_.empty()) child(onMark_).setActive(on);
    if (!offMark_.empty()) child(offMark_).setActive(!on);
}

void Toggle::onClick(const Touch& touch) {
    if (!interactable) return;
    // The state turns first, so listeners to `changed` and then `clicked` both find the new one.
    setOn(!on_);
    changed.raise(on_);
    Button::onClick(touch);
}

}  // namespace engine
