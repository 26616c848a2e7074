/*
 * Decides for each power which cells it can hit and which pieces wobble to show it.
 */
#include "board/powers/targets.h"

#include "board/model/block_manager.h"

namespace puffmere {

namespace {

bool hammerAccepts(const BlockManager& cell) {
    using enum CellCode;
    const CellCode code = cell._BlockType;
    // The tests here compare codes by their order in CellCode, so a code inserted there can change
    // sides. A cell without a piece passes up to Jelly and from Cloud1 on.
    if (code <= JamSource) return false;
    if (!cell._Candy) return code <= Jelly || code >= Cloud1;
    return cell.holds(kinds::canUseHammer) || code < DoubleJelly || code >= Web2;
}

}  // namespace

bool acceptsTarget(GameRewardType power, const BlockManager& cell) {
    switch (power) {
        case GameRewardType::Scissor: return hammerAccepts(cell);
        case GameRewardType::Swap: return cell.holdsFree(kinds::swapable);
        default: return !isGap(cell._BlockType);
    }
}

bool marksAsTarget(GameRewardType power, const BlockManager& cell) {
    if (power != GameRewardType::Scissor) return cell._Candy && acceptsTarget(power, cell);
    // Lets a piece under such a layer wobble even where the cell is not playable.
    const bool sticky = cell.layerKind == LayerKind::Sticky && cell.layerObject();
    return cell.holds(kinds::canUseHammer) && (cell.isPlayable() || sticky);
}

}  // namespace puffmere
