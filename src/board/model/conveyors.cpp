/*
 * Shifts conveyor lines in stages: each line loses the first free balloon at its leading end, the
 * pieces behind slide up, and new ones enter the places left empty. The stages run for all the
 * lines together, with a pause between them, and the board is settled at the end. The work lists
 * filled on the way tell that settling which cells and columns have changed.
 */
#include "board/model/conveyors.h"

#include "board/effects.h"
#include "board/input_gate.h"
#include "board/model/cascade.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/model/movement.h"
#include "board/model/piece_pool.h"
#include "board/model/refill.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr float startPause = 0.1f;
constexpr float stagePause = 0.3f;
constexpr float deflateTime = 0.2f;
constexpr float puffOffset = 0.38f;
constexpr std::array pipeSounds{"pipe1", "pipe2", "pipe3"};

CellList fromLeadingEnd(const ConveyorSetup& line) {
    CellList cells = grid().line(line.axis, line.line);
    // The leading end comes first, so a forward line of cells 0 to 3 is walked as 3, 2, 1, 0.
    if (line.forward) std::ranges::reverse(cells);
    return cells;
}

void blowOffFirstBalloon(const ConveyorSetup& line) {
    work().affectedBlockTemp.addAll(grid().line(line.axis, line.line));
    const CellList cells = fromLeadingEnd(line);
    for (const BlockManager* cell : cells) {
        if (cell->isPlayable()) machineParticle(cell, line.axis);
    }
    const auto end = std::ranges::find_if(cells, &BlockManager::holdsFreeBalloon);
    // A line without a free balloon loses nothing; its pieces can then move only into places that
    // were already empty.
    if (end == cells.end()) return;
    const Ref<Piece> balloon = (*end)->release();
    piecePool().RecycleThisCandy(balloon);
    scaleTo(balloon, 0.f, deflateTime).ease(Ease::InBack);
}

// Slides each piece into the nearest free place ahead, over whatever cannot move. Returns the places left empty.
CellList findEmptyBlocks(const ConveyorSetup& line) {
    // Free places passed so far, nearest the leading end first. If cell 3 of a forward line of
    // four was blown empty, 2 moves to 3, 1 to 2 and 0 to 1, which leaves cell 0.
    CellList empty;
    for (BlockManager* cell : fromLeadingEnd(line)) {
        if (line.axis == Axis::Row) work().affectedColumns.add(cell->_ColumnID);
        // Cage cells are skipped while their bird is there, even cleared ones that falling pieces
        // may enter.
        const bool grouped = cellGroups().isPrincessBlock(cell, true) || cellGroups().keepsPiecesOut(cell);
        if (!cell->isPlayable() || grouped) continue;
        if (!empty.empty() && cell->holds(kinds::ridesConveyors)) {
            movement().MoveCandyToPosition(cell, empty.front(), quickMoveTime, line.axis == Axis::Column);
            empty.erase(empty.begin());
        }
        // Tested after the move, so that a cell whose piece has just left is free for the next
        // one.
        if (!cell->_Candy) empty.push_back(cell);
    }
    return empty;
}

}  // namespace

void machineParticle(const BlockManager* cell, Axis axis) {
    // A row gives 90 or 270 degrees and a column 0 or 180, so the puff sits to one side of the
    // line's axis.
    const float side = (axis == Axis::Row ? 90.f : 0.f) + (decorRng().chance(0.5f) ? 180.f : 0.f);
    Object& puff = spawnEffectAt("Effects/MachineAir", cell->_Block);
    puff.position += Vec3(direction(side) * puffOffset, 0);
    puff.rotation = side - 90;
}

std::vector<ConveyorSetup> Conveyors::dueAt(Axis axis, int count) const {
    // A copy, so that striking out lines leaves the level's own list whole.
    std::vector<ConveyorSetup> due = level().conveyors.lines;
    std::erase_if(due, [&](const ConveyorSetup& line) { return line.axis != axis || !isDue(line.interval, count); });
    return due;
}

Routine Conveyors::Swipe(std::vector<ConveyorSetup> lines) {
    inputGate().DisableGameInput();
    co_await seconds(startPause);

    PlayClip(decorRng().pick(pipeSounds));
    for (const ConveyorSetup& line : lines) blowOffFirstBalloon(line);
    co_await seconds(stagePause);

    CellList emptied;
    for (const ConveyorSetup& line : lines) emptied.addAll(findEmptyBlocks(line));
    co_await seconds(stagePause);

    // New pieces wait until the slides are over, or they would take places that the line's own
    // pieces are to fill.
    for (BlockManager* cell : emptied) NewCandy(cell);
    co_await inlined(settleBoard());
}

}  // namespace puffmere
