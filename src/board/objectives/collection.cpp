/*
 * Sends copies of what the board gives up to their rows in the panel, where `land` refreshes the
 * row and plays the sound and effect of the landing. A balloon or plane that hurts the boss is
 * thrown at him, and only otherwise offered to its colour's order. When the last fish lands, a
 * named routine waits for a quiet board, closes the input gate and runs the cascade and the end of
 * the move again.
 */
#include "board/objectives/collection.h"

#include "board/destruction/hit_sounds.h"
#include "board/effects.h"
#include "board/flow/end_of_move.h"
#include "board/game_process.h"
#include "board/input_gate.h"
#include "board/model/block_manager.h"
#include "board/model/cascade.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/feeding.h"
#include "board/objectives/objectives.h"
#include "board/outcome.h"

namespace puffmere {
namespace {

constexpr float shortestFlight = 0.6f;
constexpr float flightSpacing = 0.1f;
constexpr int mostSpacings = 19;
// A destroyed balloon lingers in its cell for this long, and its copy takes over from there.
constexpr float takeOffPause = 0.2f;
constexpr float trailSpeed = 10;
constexpr std::string_view lastFish = "lastFish";

void land(RowId row, Landing landing) {
    if (row.order) objectives().updateOrderTxt(*row.order);
    objectivePanel().objectiveHitAnim(row);
    if (landing == Landing::Hit) hitSounds().playObjHit();
    if (landing != Landing::RockHit) return;
    hitSounds().playRockHit();
    spawnEffect("Effects/Hits/RockLanding", inFlightPlane(objectivePanel().icon(row)));
}

}  // namespace

float Collection::nextFlightTime() {
    // The counter is raised before it is used: the first flight of a step takes 0.7 s and the
    // nineteenth 2.5 s, and the twentieth wraps round to 0.6 s.
    staggeredFlights_ = (staggeredFlights_ + 1) % (mostSpacings + 1);
    return shortestFlight + flightSpacing * static_cast<float>(staggeredFlights_);
}

// The piece is back in the pool long before its copy lands, so the flight carries colour and worth itself.
Routine Collection::collectAnim(BlockManager* b) {
    const Ref<Piece> piece = b->_Candy;
    // A piece with a look of its own is left out here, except a plane, which flies in spite of it.
    if (!piece || (piece->look() && piece->kind != PieceKind::Plane)) co_return;
    const Colour colour = piece->colour;
    if (bossHealth().isHurtBy(colour)) {
        bossHealth().throwBalloon(*piece);
    } else if (objectives().isOpen(orderFor(colour))) {
        co_await inlined(flyToColourOrder(smallCopyOf(*piece), colour, unitsOf(*piece)));
    }
}

Routine Collection::flyToColourOrder(Ref<Object> copy, Colour colour, int units) {
    copy->hide();
    co_await seconds(takeOffPause);
    copy->show();
    addTrail(*copy, colour);
    const OrderId order = orderFor(colour);
    // With no row to land on, the units are counted before the copy sets out.
    if (!icon(order)) objectives().countLanding(colour, units);
    fly(*copy, icon(order), flights::balloon, [=] {
        // The units are counted first, because `land` then updates the order's text.
        objectives().countLanding(colour, units);
        land(order, Landing::Hit);
    });
}

void Collection::flyToOrder(Object& copy, RowId row, const Flight& flight) {
    // The landing is copied out of `flight`, which may be a temporary, as in flyAtSpeed, and gone
    // by the time the copy arrives.
    fly(copy, icon(row), flight, [row, landing = flight.landing] { land(row, landing); });
}

void Collection::flyAtSpeed(Object& copy, OrderId order, Colour colour) {
    const Ref<Object> goal = icon(order);
    const float distance = goal ? glm::distance(Vec2(copy.worldPosition()), Vec2(goal->worldPosition())) : 0;
    addTrail(copy, colour);
    // A distance of 5 takes 0.5 s. The lower bound of 0.1 s serves a goal closer than 1, and also
    // a missing one, whose distance is set to 0.
    flyToOrder(copy, order, {.time = std::max(distance / trailSpeed, flightSpacing), .realTime = true});
}

void Collection::flyColourBlast(const Piece& blast) {
    flyAtSpeed(smallCopyOf(blast), OrderId::ColourBlast, blast.colour);
}

void Collection::flyGift(const Piece& gift) {
    Object& spark = Object::create("gift", gameProcess()._Temp);
    spark.setWorldPosition(inFlightPlane(gift));
    flyAtSpeed(spark, OrderId::Gift, gift.colour);
}

void Collection::flyFish(Ref<Object> fish, float time) {
    const Flight flight{.time = time, .ease = Ease::OutSine, .realTime = true};
    fly(liftToInterface(*fish), icon(Objective::Ingredients), flight, [this] {
        land(Objective::Ingredients, Landing::Silent);
        // Several fish may land while the routine is still waiting; its name keeps a second one
        // from being started beside it.
        if (objectives().ingCounter < 1 && !isRunning(lastFish)) start(destroyCollectFish(), lastFish);
    });
}

// The last fish has the board settled and judged once more. That waits for the move in progress, which would otherwise
// be closed early, and for free.
Routine Collection::destroyCollectFish() {
    co_await until([] { return inputGate().canBeSwiped() || outcome().decided(); });
    if (outcome().decided()) co_return;
    // Nothing is awaited between the checks above and this call, so the player cannot begin an
    // action in between.
    inputGate().DisableGameInput();
    co_await cascade().CheckAllAffectedColumns(false, false);
    co_await endOfMove().afterMove(false, true);
}

}  // namespace puffmere
