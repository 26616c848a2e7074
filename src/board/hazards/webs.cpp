#include "board/hazards/webs.h"

#include "board/effects.h"
#include "board/game_process.h"
#include "board/hazards/surprises.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/sounds.h"
#include "engine/render/sprite.h"

namespace puffmere {
namespace {

constexpr float releaseSoundDelay = 0.7f;
constexpr float spinningTime = 1.2f;
constexpr float spinningDepth = -0.6f;

// One cell's part of a web: where it lies from the first, and how the shape's one sprite is turned for it.
struct WebPart {
    SpiderSurprise shape;
    std::string_view sprite;
    CellPos offset;
    bool flipX = false;
    bool flipY = false;
    float rotation = 0;
};

using enum SpiderSurprise;

constexpr WebPart webParts[] = {
    {OneCell, "1_box", {0, 0}},
    {Square, "4_box", {0, 0}, true, true},
    {Square, "4_box", {0, 1}, false, true},
    {Square, "4_box", {1, 0}, true, false},
    {Square, "4_box", {1, 1}},
    {SideBySide, "2_box", {0, 0}},
    {SideBySide, "2_box", {0, 1}, true, false},
    {Stacked, "2_box", {0, 0}, false, false, -90},
    {Stacked, "2_box", {1, 0}, false, true, 90},
};

Routine enableSpiderWeb(BlockManager* blk) {
    co_await seconds(spinningTime);
    if (blk->_BlockType == CellCode::Web) blk->_BlockOuterSprite().show();
}

// The rules see the web at once. Its picture stays hidden while a copy is spun.
void webCell(BlockManager* cell, const WebPart& part) {
    cell->codeUnderWeb = std::exchange(cell->_BlockType, CellCode::Web);
    Object& cover = cell->_BlockOuterSprite();
    Sprite& picture = cover.get<Sprite>();
    picture.setSprite(part.sprite);
    picture.flipX = part.flipX;
    picture.flipY = part.flipY;
    cover.rotation = part.rotation;
    surprises().start(enableSpiderWeb(cell));
}

void showSpinning(const CellList& webbed) {
    Vec2 middle{0};
    for (const BlockManager* cell : webbed) middle += cell->position() / static_cast<float>(webbed.size());

    Object& web = instantiate("Effects/Hazards/SpunWeb", gameProcess()._Temp);
    web.position = {middle, spinningDepth};
    for (const BlockManager* cell : webbed) {
        Object& part = cell->_BlockOuterSprite().clone(web.child("threads"));
        part.position = {cell->position() - middle, 0};
        part.show();
    }
    web.destroy(spinningTime);
}

}  // namespace

bool canAttackWeb(BlockManager* blk) {
    return blk->isPlayable() && !blk->holds(kinds::takesNoWeb) && !cellGroups().isPrincessBlock(blk, true) &&
           !cellGroups().isRingggBlock(blk);
}

void spiderGenerations(BlockManager* b, SpiderSurprise caseId) {
    fillCell(b);
    CellList webbed;
    for (const WebPart& part : webParts) {
        BlockManager* cell = grid().find(b->_RowID + part.offset.row, b->_ColumnID + part.offset.column);
        if (part.shape != caseId || !cell || !canAttackWeb(cell)) continue;
        webCell(cell, part);
        webbed.push_back(cell);
    }
    if (webbed.empty()) return;
    PlayClip("webRelease", releaseSoundDelay);
    showSpinning(webbed);
}

}  // namespace puffmere
