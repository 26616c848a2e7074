/*
 * Destroys or hits one piece in a cell and lets the effect of its kind run. A hit must first pass
 * claim, which scores it and refuses a second one on the same piece in the step. Specials then
 * fire and hand their area back to DestroyThisCandy, cell by cell, while other kinds are looked up
 * in a table of handlers. Handlers that take time are kept in slowExits_, which claim and busy
 * both read, so a piece on its way out is neither hit again nor forgotten.
 */
#include "board/destruction/destruction.h"

#include "board/destruction/hit_show.h"
#include "board/destruction/piece_hits.h"
#include "board/destruction/special_hits.h"
#include "board/matching/butterflies.h"
#include "board/model/rockets.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/collection.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/work_lists.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

using enum PieceKind;

constexpr int hitScore = 25;

// Its copy flies to an order or to the boss, in place of a burst.
bool isCollected(const Piece& piece) {
    if (piece.look()) return false;
    return objectives().isOpen(orderFor(piece.colour)) || bossHealth().isHurtBy(piece.colour);
}

void hitPlain(const Hit& hit) {
    // The animation is given the cell, so it starts before clearCell takes the piece out.
    if (isCollected(*hit.piece)) {
        collection().start(collection().collectAnim(hit.cell));
        clearCell(hit.cell);
    } else {
        popCell(hit.cell);
    }
}

void hitTimerBomb(const Hit& hit) { popCell(hit.cell); }

// Only lists the cell here; the piece stays in it.
void hitRocket(const Hit& hit) { rockets().objectDList.add(hit.cell); }

enum Reach { direct = 1, beside = 2, both = direct | beside };

struct Handler {
    PieceKind kind;
    Reach reach;
    void (*atOnce)(const Hit&);
    // Taken by value, since a coroutine outlives the call: after a Mystery hit, DestroyThisCandy
    // ends and its own Hit is gone while the handler still runs.
    Routine (*slowly)(Hit) = nullptr;
};

// Any other kind, and any hit from out of reach, only scores.
constexpr Handler handlers[] = {
    {Plain, direct, hitPlain},
    {TimerBomb, direct, hitTimerBomb},
    {ExtraTime, direct, hitExtraTime},
    {ExtraMoves, direct, hitExtraMoves},
    {Licorice, both, hitLicorice},
    {Rock, direct, hitRock},
    {Gift, direct, hitGift},
    {Key, direct, hitKey},
    {Ingredient, direct, hitIngredient},
    {DiscoBall, direct, hitDiscoBall},
    {Bug, both, hitBug},
    {Egg, both, hitEgg},
    {ObjB, direct, nullptr, hitWobbler},
    {Teddy, direct, nullptr, hitTeddy},
    {Rocket, direct, hitRocket},
    {BalloonEater, both, hitBalloonEater},
    {Dart, both, hitDart},
    {CandyBag, direct, nullptr, hitCandyBag},
    {Sucker, beside, hitSucker},
    {NettedButterfly, beside, hitNettedButterfly},
    {BubbleFish, both, hitBubbleFish},
    {Robot, direct, nullptr, hitRobot},
    {CounterObject, direct, hitCounterObject},
    {ColourGenerator, beside, hitColourGenerator},
    {Mystery, direct, nullptr, hitMystery},
    {PowerBreaker, direct, hitPowerBreaker},
    {Mine, both, hitMine},
    {Jumper, both, hitJumper},
    {BeeInJar, both, hitBeeInJar},
    {DoubleCounterBox, both, hitDoubleCounterBox},
    {Plane, direct, nullptr, hitPlane},
    {ShellGenerator, both, hitShellGenerator},
    {Locker, both, hitLocker},
    {OpenLocker, both, hitOpenLocker},
};

// Reach is tested as bits: Sucker has 2, so a direct hit gives 2 & 1 = 0 and no handler, while
// Licorice has 3 and answers to both. Null also means that the kind is not in the table.
const Handler* handlerFor(PieceKind kind, Reach reach) {
    const auto* found = std::ranges::find(handlers, kind, &Handler::kind);
    return found != std::end(handlers) && (found->reach & reach) != 0 ? found : nullptr;
}

}  // namespace

Routine Destruction::DestroyThisCandy(BlockManager* b, int specialCase) {
    if (!claim(b)) co_return;
    const Hit hit{b, b->_Candy};
    // Read once, because firing or a handler may change the piece, and the tests further down must
    // see the kind that was hit.
    const PieceKind kind = hit.piece->kind;
    if (!kinds::showsNoBurst.contains(kind) && !isCollected(*hit.piece)) {
        spawnEffectAt("Effects/Burst", b->_Block, coloured(hit.piece->colour));
    }
    // Gets the cell and not the piece, so it has to run before a handler empties the cell.
    objectives().UpdateCandyCounter(b, true);

    if (kinds::firesWhenDestroyed.contains(kind)) {
        // Stripes and butterflies hand on 0: a wrapper caught by a stripe that was fired with
        // smallWrappers does not take the small square.
        const bool passesCaseOn = kind != Butterfly && !kinds::stripes.contains(kind);
        destroyArea(b, fireSpecial(b, specialCase), passesCaseOn ? specialCase : 0);
        if (kind == Butterfly) rainbowUsedWithoutTap();
        co_return;
    }

    const Handler* handler = handlerFor(kind, direct);
    if (!handler) co_return;
    if (handler->atOnce) co_return handler->atOnce(hit);

    // Finished exits are dropped only here, so the other readers of the list must test running()
    // themselves.
    std::erase_if(slowExits_, [](const SlowExit& exit) { return !exit.routine.running(); });
    const RoutineHandle exit = start(handler->slowly(hit));
    slowExits_.push_back({hit.piece, exit});
    // A Mystery is not waited for, but its entry in slowExits_ still keeps busy() true until it
    // has ended.
    if (exit.running() && kind != Mystery) co_await exit;
}

void Destruction::DestroyAdjecent(BlockManager* b, Side dir) {
    if (!claim(b)) return;
    // Calls atOnce without a test, so a kind that can be hit from beside must have one; those with
    // only a slow handler have to stay `direct`. Since claim came first, a piece out of reach
    // counts as hit for this step too.
    if (const Handler* handler = handlerFor(b->_Candy->kind, beside)) handler->atOnce({b, b->_Candy, true, dir});
}

bool Destruction::busy() const {
    return std::ranges::any_of(slowExits_, [](const SlowExit& exit) { return exit.routine.running(); });
}

// Whether the cell has a piece that may still be hit in this step. If so, it now has been.
bool Destruction::claim(BlockManager* b) {
    if (!b || !b->_Candy) return false;
    const auto isLeaving = [b](const SlowExit& exit) { return exit.piece == b->_Candy && exit.routine.running(); };
    // Goes by the piece, not the cell: another piece that comes into the cell can be hit in the
    // same step.
    if (std::ranges::any_of(slowExits_, isLeaving) || !destroyedObject.add(b->_Candy)) return false;
    score().AddScore(hitScore);
    return true;
}

// Depth first: a special in the area clears all of its own before the next cell's turn.
void Destruction::destroyArea(BlockManager* source, const CellList& area, int specialCase) {
    // The source was claimed when it fired. Without this, a hit on its own cell from the area
    // would be refused.
    destroyedObject.remove(source->_Candy);
    for (BlockManager* cell : area) {
        start(DestroyThisCandy(cell, specialCase));
        // Added even where claim refused the hit. The area must hold no null cell, as the column
        // is read without a test.
        work().affectedColumns.add(cell->_ColumnID);
    }
}

}  // namespace puffmere
