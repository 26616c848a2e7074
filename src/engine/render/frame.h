// Paints the scene as it stands. It changes no game state and needs no display.
#pragma once

#include "engine/render/draw_list.h"

namespace engine {

// The list is valid until the next call.
const DrawList& paintFrame();

}  // namespace engine
