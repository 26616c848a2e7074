/*
 * Carries one hit through a cell and its surroundings. DowngradeBlockEnergy gathers the pieces
 * that feel the hit, passes it to neighbours through passHitOn, strikes the walls, lets the
 * gathered pieces react, and last wears the cell's own layer. passHitOn calls back into it, and
 * downgradedBlocks, which takes a cell once, ends that recursion. beforeStep has to empty the sets
 * between steps, or cells and walls already hit would ignore later hits.
 */
#include "board/destruction/cell_damage.h"

#include "board/destruction/cages.h"
#include "board/destruction/cell_layers.h"
#include "board/destruction/destruction.h"
#include "board/destruction/hit_show.h"
#include "board/model/block_manager.h"
#include "board/model/cell_groups.h"
#include "board/model/piece_lists.h"
#include "board/model/walls.h"
#include "board/work_lists.h"

namespace puffmere {
namespace {

constexpr int wallScore = 500;

Side sideOf(const BlockManager* neighbour, const BlockManager& cell) {
    if (neighbour == cell._UpAdjacentBlock) return Side::Above;
    if (neighbour == cell._RightAdjacentBlock) return Side::Right;
    if (neighbour == cell._DownAdjacentBlock) return Side::Below;
    return neighbour == cell._LeftAdjacentBlock ? Side::Left : Side::Here;
}

// A netted butterfly goes by kind and colour, whatever the source; other pieces react to all but a
// blast. When both cells are the same, the colours agree by definition, so the kind test alone
// decides.
bool reacts(const BlockManager& reacting, const BlockManager& hitCell, HitSource fromSwap) {
    if (!reacting.holds(PieceKind::NettedButterfly)) return fromSwap != HitSource::Blast;
    return hitCell.holds(kinds::freesButterfly) && hitCell._Candy->colour == reacting._Candy->colour;
}

// What a hit has uncovered takes part in the game again.
void registerHit(BlockManager* cell) {
    if (cell->isMatchable() && cell->holds(PieceKind::ColourBlast)) pieceLists().colorBlastContainer.add(cell->_Candy);
    if (codes::lookedAtAfterHit.contains(cell->_BlockType)) {
        work().affectedBlockTemp.add(cell);
        work().affectedColumns.add(cell->_ColumnID);
    }
}

}  // namespace

void CellDamage::beforeStep() {
    downgradedBlocks.clear();
    blocksToDowngradeLayered.clear();
    downgradedSticks.clear();
}

void CellDamage::DowngradeBlockEnergy(BlockManager* Block, bool checkForAdjacent, HitSource fromSwap,
                                      std::optional<Axis> stripeMode, const std::vector<CellList>& MatchBlockList) {
    // The cell is marked before the hit spreads, so two neighbours cannot send it back and forth.
    if (!downgradedBlocks.add(Block)) return;
    const bool shielded = Block->holdsFree(kinds::shieldsItsCell);
    CellList reacting;
    if (reactsToOwnCell(*Block)) reacting.push_back(Block);

    if (checkForAdjacent) {
        for (BlockManager* neighbour : reachableNeighbours(Block)) {
            if (neighbour->holdsFree(kinds::feelsMatchBeside)) reacting.push_back(neighbour);
            passHitOn(neighbour, fromSwap, MatchBlockList);
        }
    }
    if (checkForAdjacent || fromSwap == HitSource::Blast) hitWalls(Block, stripeMode);
    for (BlockManager* cell : reacting) {
        if (reacts(*cell, *Block, fromSwap)) destruction().DestroyAdjecent(cell, sideOf(cell, *Block));
    }

    // A shielding piece has had its chance to react by now, but the layer of its cell stays.
    if (shielded) return;
    if (!cages().hit(Block)) wearLayer(Block);
    registerHit(Block);
}

bool CellDamage::reactsToOwnCell(const BlockManager& cell) {
    // The exchange spends the flag, so one aimed power serves one butterfly.
    if (cell.holdsFree({PieceKind::NettedButterfly})) return std::exchange(usedPowerOnButterfly, false);
    return cell.holdsFree(kinds::feelsHitOnItsCell);
}

CellList CellDamage::reachableNeighbours(BlockManager* cell) const {
    CellList neighbours = cell->_AdjacentBlocks;
    std::erase_if(neighbours, [&](BlockManager* neighbour) {
        return downgradedBlocks.contains(neighbour) || walls().StickInbetween(cell, neighbour);
    });
    return neighbours;
}

void CellDamage::passHitOn(BlockManager* neighbour, HitSource fromSwap, const std::vector<CellList>& runs) {
    if (!codes::wornFromBeside.contains(neighbour->_BlockType)) return;
    if (fromSwap != HitSource::NewSpecial) {
        // The hit goes on as a Match even if it began as a Blast, and spreads past the neighbour
        // only if that is a covered cell of a match.
        DowngradeBlockEnergy(neighbour, blocksToDowngradeLayered.contains(neighbour), HitSource::Match);
    } else if (!CellGroups::inAny(runs, neighbour)) {
        DowngradeBlockEnergy(neighbour, false, HitSource::Match);
    }
}

void CellDamage::hitWalls(BlockManager* cell, std::optional<Axis> line) {
    bool cracked = false;
    for (StickManager& wall : walls().groupOfStick) {
        const bool touches = wall._FirstBlock == cell || wall._SecondBlock == cell;
        const bool inTheWay = !line || wall.upright == (*line == Axis::Row);
        // The add comes last, so that a wall is marked only when really struck; two hit cells that
        // share a wall then count once.
        if (!wall._Breakable || !touches || !inTheWay || !downgradedSticks.add(wall._Stick)) continue;
        // From a count of 3, the first hit leaves 2 and shows nothing, the second leaves 1 and
        // cracks the wall, and the third leaves 0 and destroys it.
        if (--wall._BreakCount > 1) continue;

        showHit("Bamboo", wall._Stick);
        scoreAt(wall._FirstBlock, wallScore);
        if (wall._BreakCount == 1) {
            wall.refreshLook();
            cracked = true;
        } else {
            wall._Stick->destroy();
        }
    }
    const auto isBroken = [](const StickManager& wall) { return wall._Stick->doomed(); };
    if (std::erase_if(walls().groupOfStick, isBroken) > 0) PlayClip("BambooBreak");
    if (cracked) PlayClip("BambooBreak");
}

}  // namespace puffmere
