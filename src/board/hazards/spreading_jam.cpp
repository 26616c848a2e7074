/*
 * Lets the jam grow by at most one cell per call. InfectBlocks tries the jammed cells in random
 * order, and the first with a neighbour that can take jam sends a blob there. The neighbour itself
 * changes only after the blob's show, together with the list of infected cells and the jam order.
 */
#include "board/hazards/spreading_jam.h"

#include "board/effects.h"
#include "board/model/block_manager.h"
#include "board/model/cell_groups.h"
#include "board/objectives/objectives.h"
#include "board/sounds.h"

namespace puffmere {
namespace {

constexpr float spreadTime = 0.6f;

constexpr CellCode jammed(CellCode code) {
    using enum CellCode;
    // Jelly layers and emptiness carry over into the jammed code. A code without a jammed form
    // comes back unchanged.
    switch (code) {
        case DoubleJelly: return JamDoubleJelly;
        case Jelly: return JamJelly;
        case Plain: return Jam;
        case EmptyDoubleJelly: return EmptyJamDoubleJelly;
        case EmptyJelly: return EmptyJamJelly;
        case Empty: return EmptyJam;
        default: return code;
    }
}

bool takesJam(const BlockManager* cell) { return cell->isPlayable() && (!cell->_Candy || cell->holdsFreeBalloon()); }

// A blob creeps over from the jam, and spreads out on the cell.
Routine spreadInfection(const BlockManager* from, const BlockManager* blockToInfect) {
    Object& blob = spawnEffectAt("Effects/Hazards/SpreadingJam", from->_Block, {}, spreadTime);
    moveTo(blob, blockToInfect->position(), spreadTime / 2).ease(Ease::InOutSine);
    PlayClip("cloudApear");
    co_await seconds(spreadTime);
}

void infect(BlockManager* blockToInfect) {
    blockToInfect->setCode(jammed(blockToInfect->_BlockType));
    cellGroups().InfectedBlocks.add(blockToInfect);
    // Cleared jam counts towards this order, so new jam counts against it.
    objectives().count(OrderId::Jam, -1);
    objectives().UpdateOrderStatus(OrderId::Jam);
}

}  // namespace

Routine SpreadingJam::InfectBlocks() {
    rng().shuffle(cellGroups().InfectedBlocks);
    // The loop goes over a copy, because infect adds to the list itself and other code may change
    // it while the blob is creeping.
    for (BlockManager* jam : CellList(cellGroups().InfectedBlocks)) {
        // The cell keeps the new order of its neighbours, in which the boss's attacks spread from it later.
        CellList& neighbours = jam->_AdjacentBlocks;
        rng().shuffle(neighbours);
        const auto found = std::ranges::find_if(neighbours, takesJam);
        if (found == neighbours.end()) continue;
        co_await inlined(spreadInfection(jam, *found));
        infect(*found);
        co_return;
    }
}

}  // namespace puffmere
