// The pieces that are only in the way, or worse.
#include "board/destruction/hit_show.h"
#include "board/destruction/piece_hits.h"
#include "board/flow/hud.h"
#include "board/matching/resolution.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"

namespace puffmere {
namespace {

constexpr int licoriceScore = 500;
constexpr int counterObjectScore = 2500;
constexpr int powerBreakerScore = 2500;
constexpr Points mineHitPoints{300, 150};

// Shows the break only; the piece itself is left to the caller.
void destroyShell(const BlockManager* b, bool isLayered) {
    PlayClipOnce(isLayered ? "snowman2" : "snowman");
    showHit(isLayered ? "ShellStars" : "Shell", b->_Block);
}

// It pops up, and drops past the dragon out of sight.
void tossDefused(Piece& dynamite) {
    constexpr Vec3 popUp{0.5f, 0.5f, 0};
    constexpr float driftAside = 0.6f;
    constexpr float belowTheDragon = 2;
    constexpr float flightTime = 2;
    constexpr float spinDelay = 0.5f;
    constexpr float spinTime = 1.5f;
    // The flight is shown on a copy, so the cell can be cleared while it still lasts.
    Object& copy = standIn(dynamite);
    copy.child("body/counter_sparks").hide();
    copy.child("body/counter_smoke").show();
    const Vec3 from = copy.worldPosition();
    const float dragonY = hud().dragon().worldPosition().y;
    moveAlong(copy, {from + popUp, {from.x + driftAside, dragonY - belowTheDragon, from.z}}, flightTime)
        .ease(Ease::OutSine)
        .thenDestroy();
    // The delay and the spin add up to 2 s, so the turning ends together with the flight.
    rotateTo(copy, -125, spinTime).delay(spinDelay).ease(Ease::Linear);
}

}  // namespace

void hitLicorice(const Hit& hit) {
    // The exchange strips the outer layer and reports whether there was one. The first hit on a
    // layered piece therefore only lowers its stage; the next finds no variant, and then counts,
    // scores and pops it.
    const bool isLayered = std::exchange(hit.piece->variant, PieceVariant::None) == PieceVariant::TwoLayers;
    destroyShell(hit.cell, isLayered);
    if (isLayered) return hit.piece->setStage(1);
    objectives().count(OrderId::Licorice);
    scoreAt(hit.cell, licoriceScore);
    popCell(hit.cell);
}

void hitCounterObject(const Hit& hit) {
    scoreAt(hit.cell, counterObjectScore);
    PlayClip("tntDiffuse");
    spawnEffectAt("Effects/Smoke", hit.piece);
    // This needs the piece, so it comes before clearCell.
    tossDefused(*hit.piece);
    clearCell(hit.cell);
}

void hitPowerBreaker(const Hit& hit) {
    showHit("Crystal", hit.piece);
    PlayClipOnce("powerStoneBreak");
    objectives().count(OrderId::PowerBreaker);
    score().AddScore(powerBreakerScore);
    popCell(hit.cell);
}

// Each hit pops a balloon, and the one after the last arms the mine. A resolution step sets it off.
void hitMine(const Hit& hit) {
    Piece& mine = *hit.piece;
    mineHitPoints.award(hit);
    shakeSideways(mine);
    // This hit leaves the counter as it is, so another one would end up here again and not look
    // for a balloon that does not exist.
    if (mine.values.counter <= 1) {
        mine.play("fast");
        resolution().readyMines.add(hit.cell);
        return;
    }
    // Balloons go from the highest number down. From counter 3 the first hit pops pip3 and leaves
    // 2, the second pops pip2 and leaves 1, which starts the slow warning, and the third arms the
    // mine.
    Object& balloon = mine.part(fmt::format("pip{}", mine.values.counter));
    // The balloon is hidden from the callback, so that it stays in sight while it swells.
    swellAndPop(balloon, Colour::Yellow, [&balloon] {
        balloon.hide();
        PlayClipOnce("mineBalloonBlastSound");
    });
    if (--mine.values.counter > 1) return;
    mine.part("stage1").show();
    mine.play("slow");
}

}  // namespace puffmere
