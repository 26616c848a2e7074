/*
 * Carries out the attacks around darts: goo that covers a cell and spreads, and balloons that turn
 * into counter objects. Both kinds choose their neighbours through spreadOf, each with its own
 * test of what a cell can take. isTNTAttackPossible uses the same balloon test as the dynamite
 * attack, so a cell that it lets through has at least one neighbour to change.
 */
#include "board/hazards/dart_attacks.h"

#include "board/effects.h"
#include "board/model/block_manager.h"
#include "board/model/cell_groups.h"
#include "board/model/piece_factory.h"
#include "board/model/piece_lists.h"
#include "board/sounds.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int thickGoo = 2;
constexpr float spreadTime = 0.8f;
constexpr float splatTime = 0.25f;

bool isProperBlock(const BlockManager* b) { return b && b->holdsFreeBalloon(); }

bool hasGoo(const BlockManager* cell) { return cell->layerKind != LayerKind::Balloons; }

// With `wholeCages`, goo also keeps out of the cells of a cage whose glass is broken.
bool takesGoo(BlockManager* cell, bool wholeCages = true) {
    // The null check comes first, since a cell at the board's edge lacks some neighbours and the
    // other tests read the cell.
    return cell && !isGap(cell->_BlockType) && !hasGoo(cell) && !cell->holds(kinds::takesNoGoo) &&
           !cellGroups().isRingggBlock(cell) && !cellGroups().isPrincessBlock(cell, wholeCages);
}

// An attack spreads to both sides if it can, else up and down, else wherever it can.
template <class Test>
CellList spreadOf(const BlockManager* cell, Test fits, bool leftFits) {
    // The left side is judged by the caller, because goo applies a different cage rule there than
    // `fits` does. If left and right both fit, up and down are not considered; if only left, up
    // and down fit, the last two are taken.
    if (leftFits && fits(cell->_RightAdjacentBlock)) return {cell->_RightAdjacentBlock, cell->_LeftAdjacentBlock};
    if (fits(cell->_UpAdjacentBlock) && fits(cell->_DownAdjacentBlock))
        return {cell->_UpAdjacentBlock, cell->_DownAdjacentBlock};
    // A copy, so the erasing leaves the cell's own list of neighbours intact.
    CellList neighbours = cell->_AdjacentBlocks;
    std::erase_if(neighbours, std::not_fn(fits));
    return neighbours;
}

void squirt(const BlockManager* from, const BlockManager* to) {
    const Vec2 way = to->position() - from->position();
    // Turns the jet towards its target: a difference of (0, 1) gives 90 degrees, and (-1, 0) gives
    // 180.
    spawnEffectAt("Effects/Hazards/GooJet", from->_Block).rotation = degrees(std::atan2(way.y, way.x));
}

}  // namespace

void GenerateStickyObject(BlockManager* b, int layer) {
    if (hasGoo(b)) return;
    // The old type is kept before setCode puts the layer's code in its place.
    b->formarBlockType = b->_BlockType;
    b->layerKind = LayerKind::Sticky;
    // Any layer count other than 1 gives the two-layer code.
    b->setCode(layer == 1 ? CellCode::Layer1 : CellCode::Layer2);
    pieceLists().colorBlastContainer.remove(b->_Candy);

    // Reversed, the tween runs from 0 up to the layer's present scale, so the goo pops out.
    scaleTo(b->layerObject(), 0.f, splatTime).reversed().ease(Ease::OutBack);
    spawnEffectAt("Effects/Hits/Goo", b->_Block);
    PlayClip("stickyObjectDestroy");
}

Routine generateMultipleStickyObjects(BlockManager* b) {
    GenerateStickyObject(b, thickGoo);
    const CellList targets =
        spreadOf(b, [](BlockManager* cell) { return takesGoo(cell); }, takesGoo(b->_LeftAdjacentBlock, false));
    if (targets.empty()) co_return;
    for (const BlockManager* target : targets) squirt(b, target);

    // Always awaited: goo that came down on the player's next move would bury a cell in the middle of its change.
    co_await seconds(spreadTime);
    // GenerateStickyObject checks each cell again, so one that has received goo during the wait is
    // not covered twice.
    for (BlockManager* target : targets) GenerateStickyObject(target, thickGoo);
}

void generateMultipleTNTObjects(BlockManager* b) {
    for (BlockManager* target : spreadOf(b, isProperBlock, isProperBlock(b->_LeftAdjacentBlock))) {
        spawnEffectAt("Effects/Hazards/Curse", target->_Block);
        pieceFactory().Generate(target, {PieceKind::CounterObject}, {.value = level().boss.boss2AttackTNTCount});
    }
}

CellList isTNTAttackPossible(CellList dartValidBlockList) {
    // The list was passed by value, so the caller keeps all its darts while those without a free
    // balloon beside them are dropped here.
    std::erase_if(dartValidBlockList,
                  [](const BlockManager* cell) { return std::ranges::none_of(cell->_AdjacentBlocks, isProperBlock); });
    return dartValidBlockList;
}

}  // namespace puffmere
