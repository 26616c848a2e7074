/*
 * Slides the map's menu up and down and wires its entries. A tap on the slider button or the dark
 * backdrop passes the touch gate and reaches OnSliderTap, which flips open_ through slide(). An
 * entry runs its action on one timer and closes the panel on another, so either can come first.
 */
#include "map/slide_panel.h"

#include "core/audio_buttons.h"
#include "core/back_routing.h"
#include "core/window_stack.h"
#include "engine/audio/audio.h"
#include "engine/ui/button.h"
#include "map/help_entry.h"

namespace puffmere {
namespace {

constexpr float slideTime = 0.5f;
constexpr float dimOpacity = 0.823f;

}  // namespace

REGISTER_COMPONENT(SlidePanel);

void SlidePanel::onCreate() {
    const auto OnSliderPressed = [this] {
        if (touchGate().isTouchAvailable()) OnSliderTap();
    };
    onClick("btn-slider", OnSliderPressed);
    onClick("settings_BlackBG", OnSliderPressed);

    // Closing starts at 0.1 s and takes slideTime, so the panel is down at 0.6 s, before the
    // action at 0.7 s.
    wireEntry("btn-home", 0.1f, 0.7f, OnCloseButtonPressed);
    wireEntry("btn-settings", 0.5f, GameController::Invokedelay,
              [] { windows().open("Prefabs/Popups/Settings_Common"); });
    wireEntry("btn-language", 0.5f, 0.5f, [] { windows().open("Prefabs/Popups/SelectLanguage"); });
    wireEntry("btn-help", 0.5f, 0.5f, [this] {
        // The hook may be unset or return null; the backdrop is shown only when there is an event
        // that will hide it again.
        if (Event<>* closed = MapHelp::open ? MapHelp::open() : nullptr) {
            setShown("Help_BlackBG", true);
            listen(*closed, [this] { setShown("Help_BlackBG", false); });
        }
    });
    wireAudioButtons(*this);

    // A row's caption takes the same taps as its round button.
    for (const std::string_view entry : {"home", "settings", "language", "help", "music", "sound"}) {
        const Button& button = part<Button>(fmt::format("btn-{}", entry));
        listen(part<Button>(fmt::format("Row-{}/Caption", entry)).clicked, [&button] { button.clicked.raise(); });
    }
}

void SlidePanel::onEnable() {
    slide(false, 0);
    setShown("Help_BlackBG", false);
}

void SlidePanel::wireEntry(std::string_view button, float closeDelay, float delay, Callback action) {
    const auto pressed = [=, this] {
        // open_ is read when the delay is over: if the backdrop has closed the panel meanwhile,
        // another toggle would open it again.
        afterReal(closeDelay, [this] {
            if (open_) OnSliderTap();
        });
        afterReal(delay, action);
    };
    onPress(button, pressed, {.delay = 0});
}

void SlidePanel::OnSliderTap() {
    // The 0.8 s outlast the 0.5 s slide, so a second tap on the button or backdrop cannot turn it
    // round halfway.
    touchGate().DisableTouchForDelay(0.8f);
    audio::play("SliderSound");
    // The settings popup has the same switches.
    UpdateAudioStatus(*this);
    slide(!open_, slideTime);
}

void SlidePanel::slide(bool open, float time) {
    // Set before the movement, so isSlidePanelOpen tells where the panel is heading, not where it
    // is.
    open_ = open;
    const Ref<Object> SliderObject = part("SliderObject"), dim = part("settings_BlackBG");
    for (const Ref<Object>& each : {SliderObject, dim}) {
        stopTweens(each);
        each->show();
    }
    rotateTo(part("icon_settings"), open ? -90 : 0, time);
    fadeTo(dim, open ? dimOpacity : 0, time);
    moveYTo(SliderObject, open ? 0 : -SliderObject->size.y, time).then(this, [=] {
        SliderObject->setActive(open);
        dim->setActive(open);
    });
}

}  // namespace puffmere
