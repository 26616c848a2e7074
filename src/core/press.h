// What happens when any button of the game is pressed: gate, lock, sound and punch, then the action.
#pragma once

#include "core/game_controller.h"
#include "core/sound_switches.h"
#include "core/touch_gate.h"

namespace puffmere {

struct Press {
    static constexpr float untilReopened = -1;

    // Real seconds until the action; 0 is at once.
    float delay = GameController::Invokedelay;
    // Real seconds for which the gate closes.
    float lock = TouchGate::usualLock;
    std::string_view sound = SoundSwitches::tapSound;
};

// Does nothing, and says so, while the gate is closed. The action is dropped if its owner is gone by then.
bool press(Component& owner, Ref<Object> button, Callback action, const Press& how = {});

// The feedback alone. The button may be absent and the sound empty.
void AddButtonTouchEffect(Ref<Object> button, std::string_view sound = SoundSwitches::tapSound);

}  // namespace puffmere
