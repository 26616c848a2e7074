// What this folder does not do yet.
#include "board/flow/end_of_move.h"
#include "board/matching/hint.h"
#include "board/matching/matched_cells.h"
#include "board/matching/move_finder.h"
#include "board/matching/resolution.h"
#include "board/matching/specials.h"
#include "board/matching/swaps.h"
#include "board/model/block_manager.h"
#include "board/model/cascade.h"
#include "board/model/piece_pool.h"
#include "board/move_state.h"
#include "board/work_lists.h"

namespace puffmere {

// PENDING(matching)
Routine Swaps::SwipeThisCandys(BlockManager*, BlockManager*, bool, bool) { co_return; }

// PENDING(matching)
Routine Swaps::ReplaceThisCandys(BlockManager*, BlockManager*) { co_return; }

// PENDING(matching)
Routine Resolution::CheckMatchingAutoUpdatedBlocks(bool finishMove, bool) {
    moveState().beginStep();
    work().affectedBlockTemp.clear();
    // Emptied columns come first: the cascade takes over with the same finishMove, and the end of
    // the move is not started from here.
    if (!work().affectedColumns.empty()) {
        co_await cascade().CheckAllAffectedColumns(finishMove, false);
        co_return;
    }
    // Cleared before the end of the move is started, so that its work does not meet cells from
    // this step.
    work().affectedBlock.clear();
    // The flag is read and cleared only when the end of the move really starts. If
    // boardGenerateMove was set, afterMove gets false as its first argument; otherwise it gets
    // true.
    if (finishMove && !moveState().finishMoveCalled)
        endOfMove().start(endOfMove().afterMove(!std::exchange(moveState().boardGenerateMove, false), true));
}

// PENDING(matching)
std::vector<CellList> MatchedCells::GetAllMatchedAdjacentCandys(BlockManager*) const { return {}; }

// PENDING(matching)
void MatchedCells::addToMatchedBlock(const CellList&, bool, bool) {}

// PENDING(matching)
Routine MatchedCells::UpdateMatchBlocks(int, float) { co_return; }

// PENDING(matching)
void Specials::placeSpecial(BlockManager* cell, PieceKind kind, Colour colour) {
    // Colour::Any means that the piece keeps the colour it has. Any other colour is applied before
    // the piece takes on its new kind.
    if (colour != Colour::Any) piecePool().changeCandyColor(cell->_Candy, colour);
    // The same piece object is converted in place, so the cell must hold one when this is called.
    cell->_Candy->become(kind);
}

// PENDING(matching)
Routine Specials::makingPlus(Ref<Piece>, BlockManager*) { co_return; }

// PENDING(matching)
void MoveFinder::initPossibleMoveChecker() {}

// PENDING(matching)
CellList MoveFinder::findBlockPlace(const CellList&) const { return {}; }

// PENDING(matching)
void Hint::StartHint() {}

// PENDING(matching)
void Hint::StopHint() {}

}  // namespace puffmere
