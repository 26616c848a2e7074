#include "engine/ui/text_field.h"

#include <algorithm>

#include "engine/render/text.h"

namespace engine {
namespace {

bool startsCharacter(char byte) { return (byte & 0xc0) != 0x80; }

}  // namespace

REGISTER_COMPONENT(TextField);

void TextField::configure(const Markup& markup) {
    Widget::configure(markup);
    markup.read("label", labelPath_);
    markup.read("placeholder", placeholderPath_);
    markup.read("limit", limit_);
    markup.read("digits", digitsOnly_);
}

void TextField::onCreate() {
    listen(Input::textTyped, [this](const std::string& text) {
        if (focused_) type(text);
    });
    listen(Input::keyPressed, [this](Key key) {
        if (!focused_) return;
        if (key == Key::Backspace) eraseLast();
        if (key != Key::Enter) return;
        blur();
        submitted.raise(value_);
    });
    listen(Input::touchDown, [this](const Touch& touch) {
        if (focused_ && !holds(touch.position)) blur();
    });
    show();
}

void TextField::setValue(std::string value) {
    value_ = std::move(value);
    show();
}

void TextField::focus() {
    focused_ = true;
    show();
}

void TextField::blur() {
    if (!std::exchange(focused_, false)) return;
    show();
    ended.raise(value_);
}

void TextField::type(const std::string& text) {
    if (digitsOnly_ && text.find_first_not_of("0123456789") != text.npos) return;
    if (limit_ > 0 && std::ranges::count_if(value_ + text, startsCharacter) > limit_) return;
    setValue(value_ + text);
    changed.raise(value_);
}

void TextField::eraseLast() {
    if (value_.empty()) return;
    size_t last = value_.size() - 1;
    while (last > 0 && !startsCharacter(value_[last])) --last;
    setValue(value_.substr(0, last));
    changed.raise(value_);
}

// The hint stays until something is typed, also while the field has the keyboard: a form that gives its first field the
// keyboard as it opens would otherwise show an empty box that says nothing of what goes in it.
void TextField::show() {
    const bool hinted = !placeholderPath_.empty() && value_.empty();
    get<Text>(labelPath_).setText(focused_ && !hinted ? value_ + "|" : value_);
    if (!placeholderPath_.empty()) child(placeholderPath_).setActive(hinted);
}

}  // namespace engine
