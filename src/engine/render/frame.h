// Paints the scene as it stands. It changes no game state and needs no display.
#pragma once

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/painter.h"

namespace engine {

class Graphic;

// What one graphic filled of the frame's screen pixels.
struct GraphicFill {
    const Graphic* graphic;
    double pixels;
};

// The list is valid until the next call. Given a list of fills, it also says what each graphic filled.
const DrawList& paintFrame(std::vector<GraphicFill>* fills = nullptr);
// One graphic as a camera drew it, for measuring what a frame fills: how it blends, whether painting found it soft as
// drawn or it lies in a still run (whose picture, once drawn, is one more stroke), and its polygons on the screen.
struct DrawnStroke {
    const Graphic* graphic;
    bool additive, soft, still;
    std::vector<Painter::Drawn> polygons;
};
// Paints the frame as paintFrame does, but with every soft graphic drawn directly, and writes down each stroke in the
// order of drawing.
const DrawList& paintStrokes(std::vector<DrawnStroke>& strokes);
// The screen pixels that the frame painted last fills, which painting counts only when asked: the window never asks.
double filledPixelsOfFrame();
// The calls that drawing the list makes, those into its soft pictures included.
std::size_t drawCallsOf(const DrawList& list);

}  // namespace engine
