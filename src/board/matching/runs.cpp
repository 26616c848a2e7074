/*
 * Finds the equal pieces in line with a cell and names the shape they form.
 * GetAllMatchedAdjacentCandys walks outwards along the row and the column, and shapeOf judges the
 * result by length and number of runs. The cover tests decide which cells may take part.
 */
#include "board/matching/runs.h"

#include "board/model/grid.h"

namespace puffmere {
namespace {

// Lengths without the starting cell, so 2 stands for three in line and 3 for four.
constexpr std::size_t runOfThree = 2;
constexpr std::size_t runOfFour = 3;

bool isHeldOut(const BlockManager* cell, const PieceList* heldOut) {
    return heldOut && heldOut->contains(cell->_Candy);
}

void extend(CellList& run, const BlockManager* from, CellPos step, const PieceList* heldOut) {
    // Stops at the edge of the board or the first piece that does not fit. Each piece is compared
    // with the starting one, not with its neighbour.
    for (CellPos pos = from->pos() + step; BlockManager* next = grid().find(pos); pos = pos + step) {
        if (!letsPieceMatch(next) || !next->holds(kinds::joinsRuns) || !matches(*next->_Candy, *from->_Candy) ||
            isHeldOut(next, heldOut))
            return;
        run.push_back(next);
    }
}

}  // namespace

Runs GetAllMatchedAdjacentCandys(const BlockManager* endBlock, const PieceList* heldOut) {
    Runs runs;
    if (!letsPieceMatch(endBlock) || !endBlock->_Candy || endBlock->holds(kinds::startsNoRun) ||
        isHeldOut(endBlock, heldOut))
        return runs;
    for (const CellPos step : {CellPos{0, 1}, CellPos{1, 0}}) {
        CellList run;
        extend(run, endBlock, step, heldOut);
        // Both directions feed one run. With equals in columns 2 to 5 and the start in column 3,
        // it holds 4, 5 and 2: size 3, a line of four.
        extend(run, endBlock, {-step.row, -step.column}, heldOut);
        if (run.size() >= runOfThree) runs.push_back(std::move(run));
    }
    return runs;
}

MatchShape shapeOf(const Runs& runs) {
    if (runs.empty()) return MatchShape::None;
    // Tested before the number of runs, so length outranks a crossing.
    if (std::ranges::any_of(runs, [](const CellList& run) { return run.size() > runOfFour; })) return MatchShape::Five;
    if (runs.size() > 1) return MatchShape::Crossing;
    return runs.front().size() == runOfFour ? MatchShape::Four : MatchShape::Three;
}

bool CheckMatchInSticky(const BlockManager* b) {
    if (!codes::thinlyLayered.contains(b->_BlockType)) return false;
    // A sticky layer depends on the block type kept in formarBlockType; other thin layers let the
    // piece match as they are.
    return b->layerKind != LayerKind::Sticky || codes::matchable.contains(b->formarBlockType);
}

bool letsPieceMatch(const BlockManager* cell) { return cell->isMatchable() || CheckMatchInSticky(cell); }

bool AddToListIfValidAndMatch(const BlockManager* block, Colour colour, KindSet mode, Family family) {
    return block->holds(mode) && block->_Candy->colour == colour && block->_Candy->family == family &&
           letsPieceMatch(block);
}

}  // namespace puffmere
