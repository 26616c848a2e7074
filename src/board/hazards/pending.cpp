// What this folder does not do yet.
#include "board/hazards/colour_generators.h"
#include "board/hazards/countdowns.h"
#include "board/hazards/spreading_jam.h"
#include "board/hazards/sucker.h"
#include "board/hazards/surprises.h"
#include "board/model/block_manager.h"

namespace puffmere {

// PENDING(hazards)
void Surprises::generateAsPerPro(BlockManager*, int) {}

// PENDING(hazards)
void Countdowns::CheckForBomb() {}

// PENDING(hazards)
Routine Countdowns::checkForTNT() { co_return; }

// PENDING(hazards)
Routine SpreadingJam::InfectBlocks() { co_return; }

// PENDING(hazards)
Routine ColourGenerators::checkForColorGenerator() { co_return; }

// PENDING(hazards)
void Sucker::destroySuckingObject(BlockManager* b) { b->_Candy->become(PieceKind::Plain); }

}  // namespace puffmere
