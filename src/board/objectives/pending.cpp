// What this folder does not do yet.
#include "board/model/piece.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/collection.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/objectives/tournament_counters.h"
#include "level/level_document.h"

namespace puffmere {

// PENDING(objectives)
void Objectives::setUp(const LevelDocument& document) {
    // These flags are what isPending and anyPending read. The flag for orders comes with them, but
    // the orders themselves are not copied: isOpen looks them up in the level.
    pending = document.goals.objectives;
    stoneCounter = document.goals.totalStone;
    jellyCounter = document.goals.totalJelly;
    ingCounter = document.goals.totalIng;
}

// PENDING(objectives)
void Objectives::UpdateCandyCounter(BlockManager*, bool) {}

// PENDING(objectives)
void Score::AddScore(std::int64_t addition) { levelScore += static_cast<int>(addition); }

// PENDING(objectives)
void Score::AddScore(std::int64_t addition, Vec3, Colour) { AddScore(addition); }

// PENDING(objectives)
void Moves::setUp(const LevelDocument& document) {
    // Both start at the same number, so made() begins at 0. In any other mode both stay at -1, and
    // the difference is 0 there too.
    if (document.general.mode == LevelMode::Moves) totalMoves = moveCounter = document.general.moves;
}

// PENDING(objectives)
void Moves::updateMovesCountText(bool) {}

// PENDING(objectives)
void Moves::startTimer() {}

// PENDING(objectives)
void Moves::stopTimer() {}

// PENDING(objectives)
void Objectives::UpdateNewCandyCounter(BlockManager*, bool, int) {}

// PENDING(objectives)
bool Objectives::isOpen(OrderId order) const {
    // Searches the level's own list, from which nothing here removes an order, so the answer does
    // not depend on how much has been counted.
    return std::ranges::count(level().goals.orders, order, &OrderSetup::id) > 0;
}

// PENDING(objectives)
void Objectives::countIngredient() { ingCounter = std::max(ingCounter - 1, 0); }

// PENDING(objectives)
void Objectives::refreshTargets() {
    // Reaching the target exactly is enough: a levelScore of 5000 meets a target of 5000.
    if (score().levelScore >= level().goals.targetScore) pending[Objective::Score] = false;
    // countIngredient stops at 0, so a count below 1 means that the last one is in. Clearing a
    // flag that is already clear changes nothing, so this can run at every refresh.
    if (ingCounter < 1) pending[Objective::Ingredients] = false;
}

// PENDING(objectives)
Routine Objectives::checkForGummyObjectiveCompletion() { co_return; }

// PENDING(objectives)
Routine Objectives::checkForPrincessObjectiveCompletion() { co_return; }

// PENDING(objectives)
void Objectives::refreshOrders() {}

// PENDING(objectives)
void Collection::flyFish(Ref<Object> fish, float) { fish->destroy(); }

// PENDING(objectives)
void Collection::flyColourBlast(const Piece&) {}

// PENDING(objectives)
void Collection::flyGift(const Piece&) {}

// PENDING(objectives)
bool TournamentCounters::addBlastPoints(float) { return false; }

// PENDING(objectives)
Routine BossHealth::slerpAnim(Ref<Object> candySmall, Ref<Object>, bool, int) {
    // The copy belongs to this routine, which destroys it, so the caller must not use it
    // afterwards. It is dereferenced unchecked and has to be alive when the routine runs.
    candySmall->destroy();
    // This makes the body a coroutine, which is what gives the caller a Routine to wait for;
    // without it the function would end without returning a value.
    co_return;
}

// PENDING(objectives)
Routine Collection::collectAnim(BlockManager*, int) { co_return; }

// PENDING(objectives)
Ref<Object> Collection::icon(OrderId) const { return nullptr; }

// PENDING(objectives)
void Collection::objectiveHitAnim(OrderId) {}

// PENDING(objectives)
void Collection::destroyCandiesForLock(Ref<Piece> lock) {
    // Takes one off the number that a lock shows, so 3 becomes 2. A piece of any other kind is
    // left as it is, but the reference itself must not be null, as its kind is read first.
    if (lock->kind == PieceKind::Lock) lock->showCounter(lock->values.shown - 1);
}

// PENDING(objectives)
void Objectives::updateStoneTxt() {}

// PENDING(objectives)
void Objectives::updateJellyTxt() {}

// PENDING(objectives)
void Moves::updateMovesCountText(int, bool) {}

// PENDING(objectives)
void Moves::endLowMovesWarning() {}

// PENDING(objectives)
Ref<Object> Moves::moveortimeCounter() const { return nullptr; }

}  // namespace puffmere
