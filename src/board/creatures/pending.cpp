// What this folder does not do yet.
#include "board/creatures/candy_bags.h"
#include "board/creatures/creature_looks.h"
#include "board/creatures/hoppers.h"
#include "board/creatures/robots.h"
#include "board/creatures/walkers.h"
#include "board/model/piece.h"

namespace puffmere {

// PENDING(creatures)
Routine Robots::checkForMovingObject() { co_return; }

// PENDING(creatures)
Routine Robots::MoveMovingObject() { co_return; }

// PENDING(creatures)
Routine CandyBags::checkForCandyBag() { co_return; }

// PENDING(creatures)
Routine CandyBags::MoveCandyBag() { co_return; }

// PENDING(creatures)
Routine Hoppers::MoveSpider() { co_return; }

// PENDING(creatures)
Routine Hoppers::MoveJumper() { co_return; }

// PENDING(creatures)
Routine Hoppers::MoveBubbleFish() { co_return; }

// PENDING(creatures)
Routine Walkers::MoveRock() { co_return; }

// PENDING(creatures)
Routine Walkers::MoveMonster() { co_return; }

// PENDING(creatures)
void CreatureLooks::bringToLife(Ref<Piece>) {}

// PENDING(creatures)
void CreatureLooks::StartVerticleMoveAnimation(Ref<Piece>) {}

// PENDING(creatures)
void CreatureLooks::spiderHitAnim(Ref<Piece> spider) { spider->play("Spider Hit"); }

// PENDING(creatures)
void CreatureLooks::hitEvent(Ref<Piece>) {}

// PENDING(creatures)
void CreatureLooks::CallBugAnimation(Ref<Piece>) {}

}  // namespace puffmere
