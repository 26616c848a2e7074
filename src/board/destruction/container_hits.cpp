// The pieces that hold something, and let it out when they break.
#include "board/chances.h"
#include "board/destruction/hit_show.h"
#include "board/destruction/piece_hits.h"
#include "board/hazards/surprises.h"
#include "board/help_state.h"
#include "board/model/grid.h"
#include "board/model/piece_pool.h"
#include "board/objectives/collection.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/setup/level_colours.h"
#include "board/work_lists.h"
#include "layout/orientation_detector.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int bagHitScore = 500;
constexpr int bagScore = 5000;
constexpr int butterflyScore = 5000;
constexpr int mysteryScore = 1000;
constexpr int planeScore = 500;
constexpr int duckScore = 500;
constexpr Points jarPoints{700, 500};
constexpr Points beePoints{1200, 1000};
constexpr Points boxPoints{350, 250};
constexpr Points lockerPoints{300, 150};

// Serves to number the sounds: with 2 hits left the jar plays beeJarBreak1, and with 0 left
// beeJarBreak3.
constexpr int jarHits = 3;
constexpr float jarBreakDelay = 0.2f;
constexpr float mysterySpinTime = 0.3f;
constexpr float planeTakeOffTime = 0.7f;
constexpr PlaneSetup tutorialPlane{Colour::Yellow, 5};

void springOut(Piece& piece) {
    piece.look()->scale = Vec2(0.6f);
    scaleTo(piece.look(), 1.f, 0.35f).ease(Ease::OutBack);
}

Flight butterflyFlight(const BlockManager* from) {
    Flight flight = flights::butterfly;
    // In landscape the stock flight is used as it is. Otherwise the flight takes 1.5 seconds and
    // bends through a random point, 1 to 2 units up and as much to the side that towardsMiddle
    // gives.
    if (isLandscape()) return flight;
    flight.time = 1.5f;
    flight.via = Vec2(towardsMiddle(from) * decorRng().range(1.f, 2.f), decorRng().range(1.f, 2.f));
    return flight;
}

void breakJar(Piece& bee, int hitsLeft) {
    bee.setStage(hitsLeft);
    showHit(hitsLeft > 0 ? "Glass" : "Bubbles", bee);
    PlayClipOnce(fmt::format("beeJarBreak{}", jarHits - hitsLeft));
}

void freeBee(const Hit& hit) {
    breakJar(*hit.piece, 0);
    objectives().count(OrderId::Bee);
    if (collection().icon(OrderId::Bee)) {
        // The bee in the cell is hidden only when a copy flies off in its place; without an icon
        // there is no flight.
        hit.piece->setVisible(false);
        PlayClipOnce("goodBugMoving", 0.1f);
        collection().flyToOrder(standIn("Creatures/Bee", hit.cell), OrderId::Bee, flights::insect);
    }
    popCell(hit.cell);
}

// A level that gives no planes opens its boxes into one of its colours, worth a single piece.
PlaneSetup drawPlane() {
    const WeightedList<PlaneSetup>& planes = level().surprises.planes;
    if (planes.empty()) return {levelColours().randomColour(), 1};
    return drawFrom(planes);
}

void GeneratePlane(Piece& box) {
    // The draw is made even while the tutorial plane replaces it, so teaching goes through the
    // same drawing as ordinary play.
    const PlaneSetup drawn = drawPlane();
    const PlaneSetup& plane = help().teachingPlane ? tutorialPlane : drawn;
    piecePool().changeCandyColor(box, plane.colour);
    // The same piece turns from box to plane, so the cell is never without a piece, and the plane
    // needs a hit of its own.
    box.become(PieceKind::Plane);
    box.values.counter = plane.count;
    box.showCounter(plane.count);
    springOut(box);
    showHit("Planks", box);
    PlayClipOnce("planeBreak");
}

}  // namespace

Routine hitCandyBag(Hit hit) {
    Piece& bag = *hit.piece;
    // A bag with health 3 pays 500, 500 and then 5000, and only that last hit counts towards the
    // order.
    if (--bag.values.health > 0) {
        scoreAt(hit.cell, bagHitScore);
        bag.setStage(bag.values.health);
        showHit("Ribbons", bag, coloured(bag.colour));
        PlayClip("teddyLayerDestroyed");
        co_return;
    }
    scoreAt(hit.cell, bagScore);
    objectives().count(OrderId::CandyBag);
    co_await inlined(showOffAndCollect(hit, OrderId::CandyBag, "wobbleCollect", flights::prize));
}

void hitNettedButterfly(const Hit& hit) {
    objectives().count(OrderId::NettedButterfly);
    scoreAt(hit.cell, butterflyScore);
    if (objectives().isOpen(OrderId::NettedButterfly)) {
        // The copy takes its colour from the piece and so must be made before popCell below.
        Object& freed = standIn("Creatures/Butterfly", hit.cell, coloured(hit.piece->colour));
        collection().flyToOrder(freed, OrderId::NettedButterfly, butterflyFlight(hit.cell));
    }
    showHit("Net", hit.piece);
    PlayClip("butterflyNetBreak");
    PlayClip("butterflyRelease", 0.5f);
    popCell(hit.cell);
}

Routine hitMystery(Hit hit) {
    score().AddScore(mysteryScore);
    PlayClipOnce("mysteryObjBlast");
    showHit("Spinner", hit.cell->_Block, coloured(hit.piece->colour));
    rotateBy(hit.piece->look(), -720, mysterySpinTime).ease(Ease::InQuad);
    co_await seconds(mysterySpinTime);

    // The piece may have moved or gone during the spin, so its cell is looked up afresh and
    // hit.cell is not trusted.
    BlockManager* cell = grid().GetBlockFromCandy(hit.piece);
    // If something else has taken over the piece meanwhile, no surprise comes out.
    if (!cell || !cell->holds(PieceKind::Mystery)) co_return;
    // The mystery kind is dropped before the surprise is made, so the cell holds an ordinary piece
    // when generateAsPerPro gets it.
    hit.piece->become(PieceKind::Plain);
    surprises().generateAsPerPro(cell, SurpriseSource::Mystery);
}

void hitBeeInJar(const Hit& hit) {
    Piece& bee = *hit.piece;
    // One count decides both the points and the path, so the hit that frees the bee pays beePoints
    // and the earlier ones jarPoints.
    const int hitsLeft = --bee.values.health;
    (hitsLeft > 0 ? jarPoints : beePoints).award(hit);
    if (hitsLeft < 1) return freeBee(hit);
    shakeSideways(bee);
    // The number is captured by value: two hits within 0.2 seconds each show their own stage. The
    // look is held as well, and nothing is shown if it has gone by then.
    bee.after(jarBreakDelay, [&bee, jar = bee.look(), hitsLeft] {
        if (jar) breakJar(bee, hitsLeft);
    });
}

void hitDoubleCounterBox(const Hit& hit) {
    boxPoints.award(hit);
    // The cell is queued because its piece is about to change in place, with nothing popped.
    work().affectedBlockTemp.add(hit.cell);
    GeneratePlane(*hit.piece);
}

Routine hitPlane(Hit hit) {
    score().AddScore(planeScore);
    PlayClipOnce("planeBreak");
    const int count = hit.piece->values.counter;
    // A plane counts for its whole load at once: one with a counter of 5 adds 5 to the order.
    objectives().count(OrderId::Plane, count);
    co_await collection().collectAnim(hit.cell);

    // After the wait the plane may sit in another cell or in none, so the old cell is not used
    // again.
    BlockManager* cell = grid().GetBlockFromCandy(hit.piece);
    if (!cell) co_return;
    // With the order no longer open there is nowhere to fly, and the plane bursts where it is.
    if (!objectives().isOpen(OrderId::Plane)) {
        spawnEffectAt("Effects/Burst", cell->_Block, coloured(hit.piece->colour));
        popCell(cell);
        co_return;
    }
    hit.piece->spendCounter();
    showHit("Collect", hit.piece, coloured(hit.piece->colour));
    PlayClip("BirdCollect", 0.1f);
    collection().flyToOrder(standIn(*hit.piece), OrderId::Plane, flights::plane);
    clearCell(cell);
    // The cell is already clear; the wait only holds up whoever awaits this routine until the
    // plane has taken off.
    co_await seconds(planeTakeOffTime);
}

void hitLocker(const Hit& hit) {
    lockerPoints.award(hit);
    // The first hit just opens the locker and leaves it in its cell. The order is counted by
    // hitOpenLocker, on the next hit.
    hit.piece->become(PieceKind::OpenLocker);
    springOut(*hit.piece);
    showHit("Cardboard", hit.piece);
    PlayClipOnce("cake_box_break_Sound");
    PlayClipOnce("duck_Sound", 0.5f);
}

void hitOpenLocker(const Hit& hit) {
    objectives().count(OrderId::Locker);
    score().AddScore(duckScore);
    showHit("Cardboard", hit.piece);
    // The order is counted in any case; the duck flies only while orders are pending and there is
    // an icon to fly to.
    if (objectives().isPending(Objective::Orders) && collection().icon(OrderId::Locker)) {
        collection().flyToOrder(standIn("Creatures/Duck", hit.cell), OrderId::Locker, flights::takeOff);
    }
    popCell(hit.cell);
}

}  // namespace puffmere
