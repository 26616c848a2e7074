/*
 * Counts each move on the jumpers, sends those that are due and find a place through the air
 * together, and hides them in grass where they land. MoveJumper plans all hops at once, then
 * starts a SwipeJumper for each without awaiting it; its own fixed wait covers them before the
 * board settles. The jumper's `layer` carries its state from turn to turn, and growGrass sets it
 * to inGrass after the landing.
 */
#include "board/creatures/jumpers.h"

#include "board/creatures/hops.h"
#include "board/creatures/turns.h"
#include "board/input_gate.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/sounds.h"
#include "level/number_series.h"

namespace puffmere {
namespace {

constexpr HopPolicy policy{.servesFirstOnShortage = true, .avoidsLowerRight = true};

// The values of a jumper's `layer`.
constexpr int counting = 0;
constexpr int inGrass = 1;
constexpr int grassBlownAway = -1;

constexpr float jumpTime = 1.8f;
constexpr float buzzDelay = 0.3f;
constexpr float eatenAfter = 0.8f;
constexpr float rustleAfter = 1.5f;
constexpr float growTime = 0.2f;
// The jumps end at 1.8 and the grass has grown by 1.8 + 0.2 = 2.0, so the board settles just after
// that.
constexpr float settleAfter = 2.1f;

// The move in which it loses its grass does not count.
bool countMove(PieceNumbers& jumper) {
    if (jumper.layer == grassBlownAway) {
        jumper.layer = counting;
        return false;
    }
    // In grass the && stops before the increment, so the counter stands still until the grass is
    // gone.
    return jumper.layer != inGrass && isDue(jumper.moveCounter, ++jumper.counter);
}

// Whoever was bound for that cell takes the first one's in exchange.
void redirectFirst(std::vector<Hop>& hops, std::optional<CellPos> landing) {
    if (hops.empty()) return;
    BlockManager* const planned = hops.front().endBlock;
    redirect(hops.front(), landing);
    // If the first hop was planned for A and is redirected to B, a hop bound for B now gets A, so
    // the two do not meet. Without a redirect the loop changes nothing.
    for (Hop& other : std::span(hops).subspan(1)) {
        if (other.endBlock == hops.front().endBlock) other.endBlock = planned;
    }
}

void showSmile(const Piece& jumper, bool smiling) {
    jumper.part("smile-default").setActive(smiling);
    jumper.part("o").setActive(!smiling);
}

void growGrass(Piece& jumper) {
    jumper.values.layer = inGrass;
    jumper.play("idle");
    showSmile(jumper, false);
    Object& grass = jumper.part("grass");
    grass.scale = Vec2(0);
    grass.show();
    scaleTo(grass, 1.f, growTime).ease(Ease::OutBack).then(jumper.look().get(), [&jumper] {
        PlayClipOnce("bubbleFishLayerMake");
        showSmile(jumper, true);
    });
}

}  // namespace

Routine Jumpers::MoveJumper() {
    const CellList due = grid().cellsWhere(
        [](const BlockManager* cell) { return cell->holds(PieceKind::Jumper) && countMove(cell->_Candy->values); });
    std::optional<std::vector<Hop>> hops = planHops(due, landingCells(), policy);
    if (!hops) co_return;

    inputGate().DisableGameInput();
    redirectFirst(*hops, scriptedLanding);
    for (const Hop& hop : *hops) start(SwipeJumper(hop));
    co_await seconds(settleAfter);
    co_await inlined(settleBoard());
}

Routine Jumpers::SwipeJumper(Hop hop) {
    // Taken before takeLandingCell empties the old cell.
    const Ref<Piece> jumper = hop.startBlock->_Candy;
    const Ref<Object> look = takeLandingCell(hop, eatenAfter);
    refillLeftCell(hop.startBlock);
    jumper->play("fly");
    moveTo(look, Vec2(0), jumpTime).ease(Ease::InOutSine);
    PlayClipOnce("goodBugMoving", buzzDelay);

    co_await seconds(rustleAfter);
    PlayClipOnce("bubbleFishBlowingBubble");
    co_await seconds(jumpTime - rustleAfter);
    if (!look) co_return;
    setAirborne(*look, false);
    growGrass(*jumper);
}

}  // namespace puffmere
