// The machine's sound device.
#pragma once

#include <memory>

#include "engine/audio/output.h"

namespace engine {

// Null if there is none. While it lives, the audio system plays through it.
std::unique_ptr<audio::Output> openSoundDevice();

}  // namespace engine
