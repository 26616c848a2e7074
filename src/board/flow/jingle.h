// The short tunes that open and close a level.
#pragma once

#include "core/sound_switches.h"
#include "engine/audio/audio.h"

namespace puffmere {

// It obeys the switch for music, and not the one for effects.
inline void playJingle(std::string_view tune) {
    if (sounds().isMusicEnabled()) audio::play(tune, {.music = true});
}

}  // namespace puffmere
