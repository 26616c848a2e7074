// Buttons and toggles. They only take touches; their look is whatever else their object holds.
#pragma once

#include "engine/ui/widget.h"

namespace engine {

// <Button interactable="true" padding="0"/>
class Button : public Widget {
public:
    // When false the button still swallows touches, but does nothing.
    bool interactable = true;

    Event<> clicked;
    Event<bool> heldChanged;

    void onPress(const Touch&) override;
    void onRelease(const Touch&) override;
    void onClick(const Touch&) override;

protected:
    void configure(const Markup& markup) override;
};

// <Toggle on="false" onMark="Tick" offMark=""/>: a click turns it over; the marks are children shown in each state.
class Toggle : public Button {
public:
    Event<bool> changed;

    bool isOn() const { return on_; }
    // Shows the state without raising `changed`.
    void setOn(bool on);
    void onClick(const Touch& touch) override;

protected:
    void configure(const Markup& markup) override;
    void onCreate() override { setOn(on_); }

private:
    bool on_ = false;
    std::string onMark_;
    std::string offMark_;
};

}  // namespace engine
