#include "board/model/cascade.h"

#include "board/destruction/destruction.h"
#include "board/input_gate.h"
#include "board/matching/matched_cells.h"
#include "board/matching/resolution.h"
#include "board/model/column.h"
#include "board/model/grid.h"
#include "board/model/movement.h"
#include "board/model/refill.h"
#include "board/model/side_fill.h"
#include "board/model/star_walk.h"
#include "board/model/teleports.h"
#include "board/model/top_schedule.h"
#include "board/move_state.h"
#include "board/outcome.h"
#include "board/work_lists.h"

namespace puffmere {
namespace {

// What destroyed pieces are given to burst before the others fall.
constexpr float burstTime = 0.49f;
constexpr float sideFillPause = 0.01f;
// How long a cascade runs before its new balloons take colours that complete no line. Lucky refills make the cascades
// of the first seconds; past them, on a board of three or four colours, new balloons would go on lining up as they land
// for half a minute and more. The old balloons still line up as they fall, which takes a few steps more.
constexpr double calmingTime = 4;

bool ColumnHaveUpdate(int column) { return columnHasFall(Column::ofBoard(column).describe(false)); }

// Changed cells that outlast a resolution are another cascade's to resolve. A step that has the move to end must go
// on all the same, or nothing would ever give the input back.
bool leavesRestToOthers(bool finishMove) {
    const bool mustEndMove = finishMove && !moveState().finishMoveCalled && !outcome().skipedLevelCompleteProcess;
    return !work().affectedBlock.empty() && !mustEndMove;
}

}  // namespace

// Counts a step for as long as it runs, also when it is stopped half way.
class Cascade::Underway {
public:
    explicit Underway(Cascade& cascade) : cascade_(cascade) { ++cascade.stepsUnderway_; }
    ~Underway() {
        if (cascade_) --cascade_->stepsUnderway_;
    }
    Underway(const Underway&) = delete;
    Underway& operator=(const Underway&) = delete;

private:
    Ref<Cascade> cascade_;
};

Routine Cascade::CheckAllAffectedColumns(bool finishMove, bool fromTapTeddy) {
    const Underway underway(*this);
    if (!work().affectedColumns.empty()) {
        const bool delayed = somethingWillFall() || destruction().busy();
        if (delayed) {
            co_await seconds(burstTime);
            co_await until([] { return !destruction().busy(); });
            if (starWalk().isDue()) co_await starWalk().checkForStar();
        }
        if (moveState().continuesMatches == 0) began_ = Time::now();
        settleColumns();
        if (delayed) {
            topSchedule().queueShells(++moveState().continuesMatches);
            co_await seconds(BlockMoveTime);
        }
    }
    if (outcome().skipedLevelCompleteProcess) {
        inputGate().leaveSkippedFinale();
        co_return;
    }
    if (!work().affectedBlock.empty()) {
        co_await resolution().CheckMatchingAutoUpdatedBlocks(false, fromTapTeddy);
        if (leavesRestToOthers(finishMove)) co_return;
    }
    co_await seconds(sideFillPause);
    co_await sideFill().checkForSideFill(finishMove, fromTapTeddy);
}

bool Cascade::somethingWillFall() {
    bool falls = work().haveMatch;
    for (const int column : work().affectedColumns) {
        if (!ColumnHaveUpdate(column)) continue;
        work().columnWithUpdate.add(column);
        falls = true;
    }
    return falls;
}

bool Cascade::calmsRefills() const { return moveState().continuesMatches > 0 && Time::now() - began_ >= calmingTime; }

void Cascade::settleColumns() {
    newcomers_.clear();
    for (const TeleportRoute& chain : teleports().chains()) UpdateThisColumn(Column::ofChain(chain));
    for (int column = 0; column < grid().TotalColumnCount; ++column) UpdateThisColumn(Column::ofBoard(column));
    topSchedule().landArrivals();
    if (calmsRefills()) {
        // The columns settled after a newcomer's own may have brought balloons beside it.
        for (BlockManager* cell : newcomers_) keepFromLining(cell);
    }
    newcomers_.clear();
    work().affectedColumns.clear();
}

void Cascade::UpdateThisColumn(const Column& column) {
    if (!column.hasRoom()) return;
    const ColumnScan scan = scanColumn(column.describe());
    for (const Drop drop : scan.drops) column.makeDrop(drop, BlockMoveTime);
    AddNewCandy(column.cellsAt(scan.open), column.chain);
    collectForSideFill(column.cellsAt(scan.blocked), sideFill().EmptyBlockTopStack);
}

Routine settleBoard() {
    co_await matchedCells().UpdateMatchBlocks();
    co_await cascade().CheckAllAffectedColumns(true, false);
}

}  // namespace puffmere
