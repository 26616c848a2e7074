// One line of typed text. A click gives it the keyboard; Enter or a touch elsewhere takes it away.
#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace engine {

// <TextField label="Text" placeholder="Hint" limit="20" digits="false"/>: `label` is the child whose Text shows the
// value, `placeholder` a child shown while there is none, and `limit` counts characters. While the field has the
// keyboard a caret blinks where the next character goes: after the last one, or before the hint while that shows.
class TextField : public Widget {
public:
    Event<const std::string&> changed;
    Event<const std::string&> submitted;
    // The keyboard has gone, by Enter or by a touch elsewhere.
    Event<const std::string&> ended;

    const std::string& value() const { return value_; }
    // Raises nothing.
    void setValue(std::string value);
    bool focused() const { return focused_; }
    void focus();

    void onClick(const Touch&) override { focus(); }

protected:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void onDisable() override { blur(); }
    void lateUpdate() override;

private:
    void type(const std::string& text);
    void eraseLast();
    void blur();
    void show();
    void placeCaret();

    std::string labelPath_ = "Text";
    std::string placeholderPath_;
    int limit_ = 0;
    bool digitsOnly_ = false;
    std::string value_;
    bool focused_ = false;
    // A Text of its own under the label, so that the label's text is the value alone and does not move as it blinks.
    Ref<Object> caret_;
    // Real time, from which the caret blinks: it is lit at once when the field gets the keyboard or takes a key.
    double litSince_ = 0;
};

}  // namespace engine
