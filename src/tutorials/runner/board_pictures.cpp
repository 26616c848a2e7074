/*
 * Makes the callbacks that fill a help box's circle; they hold a position instead of a cell, and
 * look it up when they are called.
 */
#include "tutorials/runner/board_pictures.h"

#include "board/model/grid.h"
#include "board/model/piece.h"

namespace puffmere {
namespace {

// Room for a counter's badge, which sits in a corner.
constexpr float pieceAcross = 1.1f;

// A copy may bring the offset and scale it had on the board, which would shift it inside its
// frame.
void centre(Object& copy) {
    copy.position = Vec3(0);
    copy.scale = Vec2(1);
}

}  // namespace

Picture piecePicture(CellPos pos) {
    return [pos](Object& circle) {
        const BlockManager* cell = grid().find(pos);
        if (cell && cell->_Candy) centre(cell->_Candy->copyLook(worldFrame(circle, pieceAcross)));
    };
}

Picture fixturePicture(CellPos pos, std::string_view name, float cellsAcross) {
    return [=](Object& circle) {
        const BlockManager* cell = grid().find(pos);
        const Ref<Object> fixture = cell ? cell->_Block->find(name) : nullptr;
        if (fixture) centre(fixture->clone(worldFrame(circle, cellsAcross)));
    };
}

}  // namespace puffmere
