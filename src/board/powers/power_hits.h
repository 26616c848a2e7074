// What the bomb, the plus and the hammer do to the board. None of them costs a move.
#pragma once

#include "board/record.h"
#include "core/powers.h"

namespace puffmere {

// Closes the targeting view and fires the bomb or the plus.
Routine MakePower(GameRewardType power, BlockManager* cell);
// The rainbow power: the balloon in the cell becomes a butterfly. A cell without a free balloon keeps its piece.
Routine MakeRainbowPower(BlockManager* cell);
// The five by five cells around it, and its row and column. Each sees its action through to the end.
Routine wrapInGamePowerBlast(BlockManager* b);
Routine ArrowInGamePowerBlast(BlockManager* b);
Routine HitWithHammer(BlockManager* cell);

// The direct hit of a power, on the kinds that a blast would only pass over.
Routine inGamePowerBlastEffectOnBlock(BlockManager* Block);
// Opens the cell's gift at once, into a special.
Routine tearSurprisePower(BlockManager* b);
// The same, with a pair of scissors that comes to cut its ribbon.
void cutGiftOpen(BlockManager* b);

}  // namespace puffmere
