// Real touches on a test board.
#pragma once

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "support/board_fixture.h"

namespace puffmere {

// In pixels, y downwards.
inline void dragFrom(int row, int column, Vec2 distance) {
    const Vec2 from = screenPosition(cellAt(row, column)->_Block);
    Input::feedDown(from);
    runFrames(1);
    Input::feedMove(from + distance);
    runFrames(1);
    Input::feedUp(from + distance);
    runFrames(1);
}

inline void click(int row, int column) { dragFrom(row, column, {0, 0}); }

}  // namespace puffmere
