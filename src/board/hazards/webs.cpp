/*
 * Spins a web over a shape of up to four cells. spiderGenerations fills the first cell, then walks
 * the table's parts: a cell that can take a web gets its code at once, and the key of one that
 * cannot goes on a list of lost parts. showSpinning reads the same table and list and clones the
 * covers that webCell has just dressed, so it has to come after. The real covers are shown when
 * the clones' time is up.
 */
#include "board/hazards/webs.h"

#include "board/effects.h"
#include "board/game_process.h"
#include "board/hazards/surprises.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/sounds.h"
#include "core/lists.h"
#include "engine/render/sprite.h"

namespace puffmere {
namespace {

constexpr float releaseSoundDelay = 0.7f;
// Both enableSpiderWeb's wait and the life of the spun copy, so that the real covers take over as
// the copy goes.
constexpr float spinningTime = 1.2f;
constexpr float spinningDepth = -0.6f;
constexpr float burstLift = -0.15f;
constexpr float burstNudge = 0.12f;  // towards the missing half of a pair
constexpr float burstTurn = 270;

// One cell's part of a web: where it lies from the first, and how the shape's one sprite is turned for it.
struct WebPart {
    SpiderSurprise shape;
    std::string_view key;
    std::string_view sprite;
    CellPos offset;
    bool flipX = false;
    bool flipY = false;
    float rotation = 0;
};

using enum SpiderSurprise;

// A key is the row offset and then the column offset, and burstPlace looks parts up by it. From a
// first cell at row 4, column 2, a Square's "01" is row 4, column 3.
constexpr WebPart webParts[] = {
    {OneCell, "00", "1_box", {0, 0}},
    {Square, "00", "4_box", {0, 0}, true, true},
    {Square, "01", "4_box", {0, 1}, false, true},
    {Square, "10", "4_box", {1, 0}, true, false},
    {Square, "11", "4_box", {1, 1}},
    {SideBySide, "00", "2_box", {0, 0}},
    {SideBySide, "01", "2_box", {0, 1}, true, false},
    {Stacked, "00", "2_box", {0, 0}, false, false, -90},
    {Stacked, "10", "2_box", {1, 0}, false, true, 90},
};

bool isWeb(SpiderSurprise caseId) { return std::ranges::find(webParts, caseId, &WebPart::shape) != std::end(webParts); }

Routine enableSpiderWeb(BlockManager* blk) {
    co_await seconds(spinningTime);
    // The web may be gone by the end of the wait, and its cover would then show one that the rules
    // no longer have.
    if (blk->_BlockType != CellCode::Web) co_return;
    Object& cover = blk->_BlockOuterSprite();
    cover.show();
    cover.get<Sprite>().tint = Rgba{};
}

// The rules see the web at once. Its picture stays hidden while a copy is spun.
void webCell(BlockManager* cell, const WebPart& part) {
    // On a cell that is already a web this would store Web as the code beneath, and lose the real
    // one.
    cell->codeUnderWeb = std::exchange(cell->_BlockType, CellCode::Web);
    Object& cover = cell->_BlockOuterSprite();
    Sprite& picture = cover.get<Sprite>();
    picture.setSprite(part.sprite);
    picture.flipX = part.flipX;
    picture.flipY = part.flipY;
    cover.rotation = part.rotation;
    surprises().start(enableSpiderWeb(cell));
}

// From one cell to the next column, and to the next row, on this board.
Vec2 cellSpacing() {
    const BlockManager* first = grid().find(0, 0);
    const BlockManager* right = grid().find(0, 1);
    const BlockManager* below = grid().find(1, 0);
    // Measured from the cells in the top left corner, each axis on its own. The y step is
    // negative, as lower rows have a smaller y.
    return {first && right ? right->position().x - first->position().x : ObjectBaseScale,
            first && below ? below->position().y - first->position().y : -ObjectBaseScale};
}

bool missed(const std::vector<std::string_view>& keys, std::initializer_list<std::string_view> wanted) {
    return std::ranges::all_of(wanted, [&](std::string_view key) { return contains(keys, key); });
}

// The puff of silk sits amid the whole shape, or amid what of it was spun where a part is missing.
Vec2 burstPlace(SpiderSurprise shape, Vec2 first, Vec2 middle, Vec2 half, const std::vector<std::string_view>& lost) {
    switch (shape) {
        case Square:
            // The test for three lost parts has to come first, since the tests for two would hold
            // as well and move the burst off the one cell left.
            if (missed(lost, {"01", "10", "11"})) return first;
            if (missed(lost, {"01", "11"})) return first + Vec2(0, half.y);
            if (missed(lost, {"10", "11"})) return first + Vec2(half.x, 0);
            return middle;
        case SideBySide: return missed(lost, {"01"}) ? first + Vec2(burstNudge, 0) : middle;
        case Stacked: return missed(lost, {"10"}) ? first - Vec2(0, burstNudge) : middle;
        default: return middle;
    }
}

void showSpinning(const BlockManager* b, SpiderSurprise shape, const std::vector<std::string_view>& lost) {
    const Vec2 half = cellSpacing() / 2.f;
    const Vec2 first = b->position();
    const Vec2 middle = first + Vec2(shape == Square || shape == SideBySide ? half.x : 0,
                                     shape == Square || shape == Stacked ? half.y : 0);

    Object& web = instantiate("Effects/Hazards/SpunWeb", gameProcess()._Temp);
    web.position = {middle, spinningDepth};
    for (const WebPart& part : webParts) {
        if (part.shape != shape || contains(lost, part.key)) continue;
        // Not null: a part without a cell is among the lost ones, skipped above.
        const BlockManager* cell = grid().find(b->_RowID + part.offset.row, b->_ColumnID + part.offset.column);
        Object& thread = cell->_BlockOuterSprite().clone(web.child("threads"));
        thread.name = fmt::format("web{}", part.key);
        thread.position = {cell->position() - middle, 0};
        thread.show();
    }
    web.destroy(spinningTime);

    Object& burst = instantiate("Effects/Hazards/WebBurst", gameProcess()._Temp);
    burst.position = {burstPlace(shape, first, middle, half, lost), spinningDepth + burstLift};
    if (shape == OneCell || shape == Stacked) burst.rotation = burstTurn;
    burst.destroy(spinningTime);
}

}  // namespace

bool canAttackWeb(BlockManager* blk) {
    return blk->isPlayable() && !blk->holds(kinds::takesNoWeb) && !cellGroups().isPrincessBlock(blk, true) &&
           !cellGroups().isRingggBlock(blk);
}

void spiderGenerations(BlockManager* b, SpiderSurprise caseId) {
    // Comes before the web, so that canAttackWeb judges the first cell by the piece it now holds.
    fillCell(b);
    if (!isWeb(caseId)) return;
    PlayClip("webRelease", releaseSoundDelay);
    std::vector<std::string_view> lost;
    for (const WebPart& part : webParts) {
        if (part.shape != caseId) continue;
        BlockManager* cell = grid().find(b->_RowID + part.offset.row, b->_ColumnID + part.offset.column);
        if (cell && canAttackWeb(cell)) {
            webCell(cell, part);
        } else {
            // A Square begun in the last column loses "01" and "11", so only its left column is
            // webbed and the burst sits halfway down that column.
            lost.push_back(part.key);
        }
    }
    showSpinning(b, caseId, lost);
}

}  // namespace puffmere
