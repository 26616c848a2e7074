// A tutorial's help box and its buttons. They move in real time, so they also work while the game is frozen.
#pragma once

#include "tutorials/overlay/speech.h"

namespace puffmere {

// Lets a button of a help box grow in.
class helpBtnAnimation : public Component {
public:
    void enterAfter(float delay);
    // Shows it whole after that much game time, with no growing.
    void appearAfter(float delay);
    // From that much game time on, once it is whole, it swells and shrinks for ever, to be noticed.
    void pulseAfter(float delay);
    bool hasEntered() const { return entered_; }

private:
    void enter();
    void pulse();

    bool entered_ = false;
    bool pulseDue_ = false;
};

class helpBox : public Component {
public:
    void say(const Speech& speech);
    // It hangs on its lower edge, out of sight until its `helpBtnAnimation` is told to enter.
    Object& addOkButton();
    // With all that juts out of it, in its own space.
    Rect extent() const;
    float largestScale(bool landscape) const { return landscape ? landscapeScale_ : largestScale_; }
    const std::optional<BoxPlace>& place() const { return place_; }
    // Shrinks away, takes no more touches, and drops a press that has yet to act.
    void leave();
    // It is there at its full size at once, rather than popping in, so that a button on it takes a touch at once.
    void arriveWhole();

protected:
    void configure(const Markup& markup) override { markup.read("headroom", headroom_); }
    void onStart() override;

private:
    float headroom_ = 0;
    float footroom_ = 0;
    float largestScale_ = 1;
    float landscapeScale_ = 1;
    std::optional<BoxPlace> place_;
    bool whole_ = false;
};

}  // namespace puffmere
