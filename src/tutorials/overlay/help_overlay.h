// All that a tutorial shows: the dimmer, the spotlights that cut holes in it, the hand and the help box. It changes
// nothing beneath it, so there is nothing to put back when it goes. It knows no board, and serves any screen.
#pragma once

#include "tutorials/overlay/hand_style.h"
#include "tutorials/overlay/help_box.h"
#include "tutorials/overlay/spot.h"

namespace puffmere {

class HandAnim;

class HelpOverlay : public Component {
public:
    static constexpr float usualDimming = 0.6f;

    // The interface's camera draws it, over the whole screen and under the popups.
    static HelpOverlay& open(Object& parent, std::string name);

    // Begins a new picture, without the spotlights of the last. A frosted one is white: time stands still beneath it.
    void dim(float darkness = usualDimming, bool frosted = false);
    void light(Spot spot);
    void showHand(Spot from, Spot to = {}, HandStyle style = {});
    // The box finds its own place beside what is lit, and keeps doing so when the screen changes.
    helpBox& showBox(const Speech& speech);
    // Skip stands as near to `place` as it can, clear of the box, of what is lit, of `obstacles` and of every other
    // button on the screen; it goes with the box.
    Object& GenerateSkipButton(const BoxPlace& place, std::vector<Spot> obstacles);

    // The hand and the box go, at once or with the box's bow; the dimmer and its spotlights stay.
    void fallSilent(bool atOnce = false);
    // The dimmer fades out too, or is gone at once.
    void clear(bool atOnce = false);
    // Clears, and destroys itself when all has faded.
    void close(bool atOnce = false);

    Ref<helpBox> box() const { return box_; }
    Ref<Object> skipButton() const { return skip_; }
    // What is lit and what the hand passes over, in the overlay's space.
    std::vector<Rect> subjects() const;

protected:
    void onCreate() override;
    void lateUpdate() override;

private:
    struct Spotlight {
        Spot spot;
        Ref<Object> hole;
    };

    void fadeShade(float opacity);
    void HelpOrientationPosChanges();
    void placeSkip();

    std::optional<Rgba> shade_;  // the template's own colour, while the frost is on
    std::vector<Spotlight> spotlights_;
    Ref<HandAnim> hand_;
    Ref<helpBox> box_;
    struct Skip {
        BoxPlace place;
        std::vector<Ref<Object>> buttons;  // the others on the screen
        std::vector<Spot> obstacles;
        std::vector<Rect> keptClear;  // when it was last placed
    };
    Ref<Object> skip_;
    Skip skipPlacing_;
};

}  // namespace puffmere
