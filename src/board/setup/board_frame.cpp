/*
 * Draws the ground and the frame as sprites hung from the cells' own objects, so that positions
 * are relative to a cell. The grounds go in first, then the lines, corners and gap masks that
 * frameGeometry works out from the layout. The grid must be filled by then, because both steps
 * find their cells there.
 */
#include "board/setup/board_frame.h"

#include "board/model/grid.h"
#include "engine/render/sprite.h"
#include "level/frame_geometry.h"

namespace puffmere {
namespace {

constexpr float groundDepth = 0.5f;
// Just nearer than the ground, so that the frame covers it where the two overlap.
constexpr float frameDepth = 0.49f;
constexpr float quarterTurn = 90;

Sprite& addSprite(const BlockManager& cell, std::string_view name, std::string_view sprite, Vec3 position) {
    Object& holder = Object::create(std::string(name), cell._Block);
    holder.position = position;
    return holder.add<Sprite>(sprite);
}

void addGround(const BlockManager& cell) {
    // Neighbours differ by 1 in this sum, which gives a checkerboard: (0, 0) gets bgBox1 and (0,
    // 1) gets bgBox2.
    const bool even = (cell._RowID + cell._ColumnID) % 2 == 0;
    addSprite(cell, groundName, even ? "bgBox1" : "bgBox2", {0, 0, groundDepth});
}

void addFramePiece(const FramePiece& piece) {
    Sprite& sprite = addSprite(*grid().at(piece.cell), piece.name, piece.sprite, {piece.x, piece.y, frameDepth});
    sprite.flipX = piece.flipX;
    sprite.flipY = piece.flipY;
    if (piece.upright) sprite.object().rotation = quarterTurn;
}

}  // namespace

void buildBoardFrame(const BoardLayout& layout) {
    for (const BlockManager* cell : grid().cells()) {
        if (!isGap(cell->_BlockType)) addGround(*cell);
    }

    const FrameGeometry frame = frameGeometry(layout);
    std::ranges::for_each(frame.lines, addFramePiece);
    std::ranges::for_each(frame.innerCorners, addFramePiece);
    std::ranges::for_each(frame.outerCorners, addFramePiece);
    for (const CellPos gap : frame.topGaps) instantiate("Cells/BgBoxMask", grid().at(gap)->_Block);
}

}  // namespace puffmere
