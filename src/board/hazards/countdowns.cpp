/*
 * Counts down the timer bombs and the counter objects. Both share countDown for the number's
 * animation, but a bomb at 0 loses the level at once, while counter objects are first all ticked
 * and then blown up together. Each blast frees its cell, lists it for the cascade and leaves a
 * surprise, after which the board is settled.
 */
#include "board/hazards/countdowns.h"

#include "board/destruction/hit_show.h"
#include "board/flow/end_of_move.h"
#include "board/hazards/surprises.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/model/piece_lists.h"
#include "board/model/piece_pool.h"
#include "board/work_lists.h"
#include "core/small_animations.h"

namespace puffmere {
namespace {

constexpr int blastScore = 500;
constexpr int shudderFrom = 2;

constexpr float fuseTime = 0.8f;
constexpr float smokeTime = 0.2f;
constexpr float blastsTime = 1.85f;

constexpr float oldNumberScale = 2.5f;
constexpr float oldNumberTime = 0.5f;
constexpr float oldNumberFadeDelay = 0.2f;

// The old number swells and fades, and then the new one stands in its place.
void countDown(Piece& piece) {
    Object& label = piece.part("counter");
    Object& fade = label.clone();
    fade.name = "fade";
    fade.position.z += effectDepth;
    label.opacity = 0;
    fadeTo(fade, 0, oldNumberTime - oldNumberFadeDelay).delay(oldNumberFadeDelay).ease(Ease::InSine);
    scaleTo(fade, oldNumberScale, oldNumberTime).ease(Ease::InSine).thenDestroy();
    fadeTo(label, 1, 0).delay(oldNumberTime);
    piece.showCounter(--piece.values.counter);
}

// Says whether it has run out.
bool tick(Piece& counter) {
    // A counter marked as come from the top skips one tick; clearing the mark lets it count from
    // the next.
    if (std::exchange(counter.values.fromTop, false)) return false;
    if (counter.values.counter > 1) spawnEffectAt("Effects/Hazards/Tick", counter);
    countDown(counter);
    PlayClipOnce("tntCountDecrease");
    if (counter.values.counter < 1) return true;
    // The shudder begins at 2 and is kept at 1; getOrAdd avoids a second one.
    if (counter.values.counter <= shudderFrom) counter.look()->getOrAdd<CounterAnim>();
    return false;
}

}  // namespace

void Countdowns::CheckForBomb() {
    // Walks over a copy, so that changes to the list during the loop cannot disturb it.
    for (const Ref<Piece>& bomb : PieceList(pieceLists().allBombCounter)) {
        if (bomb->kind != PieceKind::TimerBomb || bomb->values.counter <= 0) continue;
        countDown(*bomb);
        if (bomb->values.counter > 0) continue;
        spawnEffectAt("Effects/Blast", bomb);
        PlayClipOnce("tntBlast");
        endOfMove().lose();
    }
}

Routine Countdowns::checkForTNT() {
    // Collected first and blown up later, because BlastCounter removes pieces from the very list
    // that is being walked here.
    PieceList counterToRemove;
    for (const Ref<Piece>& counter : pieceLists().TNTContainer) {
        const BlockManager* cell = grid().GetBlockFromCandy(counter);
        if (cell && cell->isPlayable() && tick(*counter)) counterToRemove.push_back(counter);
    }
    if (counterToRemove.empty()) co_return;

    for (const Ref<Piece>& counter : counterToRemove) start(BlastCounter(counter));
    // The blasts run side by side and are not awaited themselves. Each needs 0.8 + 0.2 = 1 second
    // up to its surprise, which leaves 0.85 seconds for that before the board settles.
    co_await seconds(blastsTime);
    co_await inlined(settleBoard());
}

Routine Countdowns::BlastCounter(Ref<Piece> counter) {
    // The cell must be found while it still holds the piece; the steps after the release go on
    // using it.
    BlockManager* b = grid().GetBlockFromCandy(counter);
    pieceLists().TNTContainer.remove(counter);
    scoreAt(b, blastScore);
    b->release();
    counter->play("readyToBlast");
    co_await seconds(fuseTime);

    PlayClipOnce("tntBlast");
    spawnEffectAt("Effects/Blast", counter);
    counter->setVisible(false);
    piecePool().RecycleThisCandy(counter);
    co_await seconds(smokeTime);

    work().affectedColumns.add(b->_ColumnID);
    work().affectedBlockTemp.add(b);
    surprises().generateAsPerPro(b, SurpriseSource::CounterObject);
}

}  // namespace puffmere
