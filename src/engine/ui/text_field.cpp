#include "engine/ui/text_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/render/text.h"
#include "engine/render/text_layout.h"

namespace engine {
namespace {

bool startsCharacter(char byte) { return (byte & 0xc0) != 0x80; }

// Lit for the first half of each period.
constexpr double blinkPeriod = 1;
// Between the caret and the hint's first letter, as a share of the caret's size.
constexpr float gapBeforeHint = 0.1f;

float shareOf(Text::Align align) { return static_cast<float>(align) / 2; }

// Where a line of the text starts, on its baseline, in its object's units.
Vec2 lineStart(const Text& text, const TextLayout::Line& line) {
    const Rect block = text.bounds();
    return {block.min.x + (block.size().x - line.width) * shareOf(text.align), block.max.y - line.baseline};
}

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
    Object& label = child(labelPath_);
    caret_ = label.find("Caret");
    if (!caret_) {
        Object& caret = Object::create("Caret", label);
        caret.add<Text>("|").wrap = false;
        caret_ = caret;
    }
    caret_->hide();
    show();
}

void TextField::setValue(std::string value) {
    value_ = std::move(value);
    show();
}

void TextField::focus() {
    focused_ = true;
    litSince_ = Time::now(Clock::Real);
    wake(lateUpdatePass);
    show();
}

void TextField::blur() {
    if (!std::exchange(focused_, false)) return;
    if (caret_) caret_->hide();
    show();
    ended.raise(value_);
}

void TextField::type(const std::string& text) {
    if (digitsOnly_ && text.find_first_not_of("0123456789") != text.npos) return;
    if (limit_ > 0 && std::ranges::count_if(value_ + text, startsCharacter) > limit_) return;
    litSince_ = Time::now(Clock::Real);
    setValue(value_ + text);
    changed.raise(value_);
}

void TextField::eraseLast() {
    if (value_.empty()) return;
    litSince_ = Time::now(Clock::Real);
    size_t last = value_.size() - 1;
    while (last > 0 && !startsCharacter(value_[last])) --last;
    setValue(value_.substr(0, last));
    changed.raise(value_);
}

// The hint stays until something is typed, also while the field has the keyboard: a form that gives its first field the
// keyboard as it opens would otherwise show an empty box that says nothing of what goes in it.
void TextField::show() {
    get<Text>(labelPath_).setText(value_);
    if (!placeholderPath_.empty()) child(placeholderPath_).setActive(value_.empty());
}

// Late, so that it stands by the label and the hint as this frame has laid them out.
void TextField::lateUpdate() {
    if (!focused_ || !caret_) {
        if (caret_) caret_->hide();
        sleep(lateUpdatePass);
        return;
    }
    const bool lit = std::fmod(Time::now(Clock::Real) - litSince_, blinkPeriod) < blinkPeriod / 2;
    caret_->setActive(lit);
    if (lit) placeCaret();
}

// As large and as coloured as the label's letters, on the baseline of the line where the next character goes.
void TextField::placeCaret() {
    const Object& labelObject = child(labelPath_);
    const Text& label = labelObject.get<Text>();
    Text& caret = caret_->get<Text>();
    caret.fontSize = label.fontSize * label.shrinkage();
    caret.tint = label.tint;
    caret.verticalAlign = Text::VerticalAlign::Top;
    // A caret that stands at its top has its baseline that far below.
    const float baseline = caret.layout().lines.empty() ? 0 : caret.layout().lines.front().baseline;
    const auto standAt = [this](const Object& of, Vec2 point) {
        caret_->setXY(Vec2(caret_->positionAt(of.worldTransform().point(Vec3(point, 0)))));
    };
    const Object* hintObject = placeholderPath_.empty() ? nullptr : &child(placeholderPath_);
    const Text* hint = hintObject && hintObject->activeSelf() ? hintObject->tryGet<Text>() : nullptr;
    if (hint && !hint->layout().lines.empty()) {
        caret.align = Text::Align::Right;
        const Vec2 start = lineStart(*hint, hint->layout().lines.front());
        standAt(*hintObject, start + Vec2(-caret.fontSize * gapBeforeHint, baseline));
        return;
    }
    const TextLayout& typed = label.layout();
    if (typed.lines.empty()) {
        // Where the label's alignment starts an empty line.
        caret.align = label.align;
        caret.verticalAlign = label.verticalAlign;
        standAt(labelObject, label.bounds().min);
        return;
    }
    const TextLayout::Line& last = typed.lines.back();
    caret.align = Text::Align::Left;
    standAt(labelObject, lineStart(label, last) + Vec2(last.width, baseline));
}

}  // namespace engine
