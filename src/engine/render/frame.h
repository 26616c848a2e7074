// Paints the scene as it stands. It changes no game state and needs no display.
#pragma once

#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

class Graphic;

// What one graphic filled of the frame's screen pixels.
struct GraphicFill {
    const Graphic* graphic;
    double pixels;
};

// The list is valid until the next call. Given a list of fills, it also says what each graphic filled.
const DrawList& paintFrame(std::vector<GraphicFill>* fills = nullptr);
// The calls that drawing the list makes, those into its soft pictures included.
std::size_t drawCallsOf(const DrawList& list);

}  // namespace engine
