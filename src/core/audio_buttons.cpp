/*
 * Ties two buttons to the shared sound switches: each press flips one switch, then redraws both
 * marks from the switches' state.
 */
#include "core/audio_buttons.h"

#include "core/panel.h"

namespace puffmere {

void UpdateAudioStatus(const Panel& panel) {
    panel.setShown("btn-sound/img-disable", !sounds().isSoundEnabled());
    panel.setShown("btn-music/img-disable", !sounds().isMusicEnabled());
}

void wireAudioButtons(Panel& panel) {
    const auto wire = [&panel](std::string_view button, void (SoundSwitches::*toggle)()) {
        // Holds the panel by reference, so the panel must outlive the action. The toggle is
        // copied, as wire's parameter is gone by the time of a press.
        const auto action = [&panel, toggle] {
            (sounds().*toggle)();
            UpdateAudioStatus(panel);
        };
        panel.onPress(button, action, {.delay = 0.5f});
    };
    wire("btn-sound", &SoundSwitches::SwitchSoundStatus);
    wire("btn-music", &SoundSwitches::SwitchMusicStatus);
    UpdateAudioStatus(panel);
}

}  // namespace puffmere
