// What this folder does not do yet.
#include "board/destruction/blasts.h"
#include "board/destruction/cell_damage.h"
#include "board/destruction/destruction.h"
#include "board/destruction/dimming.h"
#include "board/model/block_manager.h"
#include "board/model/piece_pool.h"

namespace puffmere {

// PENDING(destruction)
Routine Destruction::DestroyThisCandy(BlockManager* b, int) {
    // Empties the cell and passes the piece straight on to the pool. It makes no claim, adds no
    // score, fires no special and does not mark the column as affected. The cell is used without a
    // test, so it must not be null, and the second argument has no name because nothing reads it.
    piecePool().RecycleThisCandy(b->release());
    // Makes the function a coroutine, which is how it comes to return a Routine. There is no wait
    // in it, so its work is done in one go.
    co_return;
}

// PENDING(destruction)
CellList Blasts::GetEntireLineByBlock(BlockManager*, LineShape, bool, bool) { return {}; }

// PENDING(destruction)
CellList Blasts::GetSquareMatrix(BlockManager*, int, bool, bool, bool, bool) { return {}; }

// PENDING(destruction)
CellList Blasts::GetAllSameTypedObject(Colour) { return {}; }

// PENDING(destruction)
void CellDamage::DowngradeBlockEnergy(BlockManager*, bool, HitSource, std::optional<Axis>,
                                      const std::vector<CellList>&) {}

// PENDING(destruction)
void CellDamage::beforeStep() { blocksToDowngradeLayered.clear(); }

// PENDING(destruction)
void Blasts::beforeStep() {}

// PENDING(destruction)
void Blasts::AdddToListIfValid(BlockManager*, CellList&, BlastMode, bool) {}

// PENDING(destruction)
void Dimming::BlackBgAnim() {}

// PENDING(destruction)
void Dimming::BlackBgAnimForBlast() {}

// PENDING(destruction)
void Dimming::BlackBgAnimForSurprise() {}

// PENDING(destruction)
void Dimming::BlackBgAnimForRainbow() {}

// PENDING(destruction)
void Dimming::BlackBgAnimForButterfly(bool) {}

}  // namespace puffmere
