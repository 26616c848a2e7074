/*
 * Bursts the waiting locks one after another: a lock leaves the lock list, is counted and scored,
 * turns into a plain piece of its colour and is destroyed as one, after which its cell and column
 * are queued as affected if the cell is playable.
 */
#include "board/model/locks.h"

#include "board/destruction/destruction.h"
#include "board/effects.h"
#include "board/model/grid.h"
#include "board/model/piece_lists.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/sounds.h"
#include "board/work_lists.h"

namespace puffmere {
namespace {

constexpr int lockScore = 2000;

}  // namespace

Routine Locks::blastAll() {
    if (locksReadyToBlast.empty()) co_return;
    PlayClip("lockBlast");
    // Taking the list out leaves an empty one behind, so locks added during the waits below don't
    // disturb this loop.
    for (const Ref<Piece>& lock : std::exchange(locksReadyToBlast, {})) {
        pieceLists().LockContainer.remove(lock);
        BlockManager* cell = grid().GetBlockFromCandy(lock);
        if (!cell || !cell->holds(PieceKind::Lock)) continue;

        objectives().count(OrderId::Lock);
        score().AddScore(lockScore, cell->worldPosition(), lock->colour);
        lock->become(PieceKind::Plain);
        spawnEffectAt("Effects/LockBlast", lock, coloured(lock->colour));
        co_await destruction().DestroyThisCandy(cell, 0);
        if (cell->isPlayable()) {
            work().affectedBlockTemp.add(cell);
            work().affectedColumns.add(cell->_ColumnID);
        }
    }
}

}  // namespace puffmere
