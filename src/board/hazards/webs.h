// The webs that a spider spins behind it.
#pragma once

#include "board/record.h"
#include "level/surprise_id.h"

namespace puffmere {

// Fills the cell, and webs what it can of the shape whose top left corner that is. Other ids make no web.
void spiderGenerations(BlockManager* b, SpiderSurprise caseId);
bool canAttackWeb(BlockManager* blk);

}  // namespace puffmere
