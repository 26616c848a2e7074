// One line of typed text. A click gives it the keyboard; Enter or a touch elsewhere takes it away.
#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace engine {

// <TextField label="Text" placeholder="Hint" limit="20" digits="false"/>: `label` is the child whose Text shows the
// value, `placeholder` a child shown while there is none (the caret comes with the first character), and `limit` counts
// characters.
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

private:
    void type(const std::string& text);
    void eraseLast();
    void blur();
    void show();

    std::string labelPath_ = "Text";
    std::string placeholderPath_;
    int limit_ = 0;
    bool digitsOnly_ = false;
    std::string value_;
    bool focused_ = false;
};

}  // namespace engine
