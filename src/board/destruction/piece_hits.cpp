/*
 * Provides the ways for a piece to leave its cell that the hit handlers build on. Both popCell and
 * showOffAndCollect end in clearCell, which does the bookkeeping.
 */
#include "board/destruction/piece_hits.h"

#include "board/destruction/hit_show.h"
#include "board/model/piece_lists.h"
#include "board/model/piece_pool.h"
#include "board/objectives/collection.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/work_lists.h"

namespace puffmere {
namespace {

constexpr float popTime = 0.16f;
constexpr float showOffTime = 0.6f;

}  // namespace

void Points::award(const Hit& hit) const { score().AddScore(hit.adjacent ? adjacent : direct); }

void clearCell(BlockManager* cell) {
    const Ref<Piece> piece = cell->release();
    pieceLists().forget(piece);
    piecePool().RecycleThisCandy(piece);
    work().affectedColumns.add(cell->_ColumnID);
}

void popCell(BlockManager* cell) {
    // Keeps hold of the piece, since clearCell empties the cell and the shrinking starts after
    // that.
    const Ref<Piece> piece = cell->_Candy;
    clearCell(cell);
    scaleTo(piece, 0.f, popTime).ease(Ease::InBack);
}

Routine showOffAndCollect(Hit hit, OrderId order, std::string_view sound, Flight flight) {
    if (!objectives().isOpen(order)) {
        popCell(hit.cell);
        co_return;
    }
    showHit("Collect", hit.piece, coloured(hit.piece->colour));
    PlayClip(sound);
    // The look is copied before clearCell gives the piece away.
    collection().flyToOrder(standIn(*hit.piece), order, flight);
    clearCell(hit.cell);
    // Keeps the routine running, and with it Destruction::busy(), for 0.6 seconds. A closed order
    // skips this wait.
    co_await seconds(showOffTime);
}

}  // namespace puffmere
