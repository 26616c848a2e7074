/*
 * Shares out a destroyed piece, unit by unit, among the colour blasts and chargers of its colour,
 * and counts down their labels and those of locks on arrival. A collector keeps two numbers:
 * values.counter falls as a copy sets out and steers the choice for the next unit, while
 * values.shown falls when the copy lands. What is remembered about a step, such as the pieces
 * already fed, is cleared by beforeStep.
 */
#include "board/objectives/feeding.h"

#include "board/destruction/hit_sounds.h"
#include "board/effects.h"
#include "board/game_play.h"
#include "board/game_process.h"
#include "board/model/piece.h"
#include "board/model/piece_lists.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/flight.h"
#include "board/objectives/objectives.h"
#include "board/sounds.h"

namespace puffmere {
namespace {

// Small, so as not to be taken for a copy on its way to the panel.
constexpr float morselScale = 0.6f;
constexpr Vec2 blastSquash{0.5f, -0.5f};
constexpr Vec2 chargerSquash{0.3f, -0.3f};
constexpr Vec2 lockPunch{0.6f};
constexpr float lockPunchTime = 0.5f;
// A collector begins to swallow this long before the copy is there.
constexpr float blastLead = 0.05f;
constexpr float chargerLead = 0.03f;
// The copies of a step reach the chargers one after another.
constexpr float chargerSpacing = 0.1f;
constexpr int mostSpacings = 7;

Ref<Piece> fullestOf(const PieceList& collectors, Colour colour) {
    Ref<Piece> best;
    for (const Ref<Piece>& piece : collectors) {
        // The counter is what a collector still needs, so the fullest has the lowest. One that has
        // reached 0 is passed over, even if its last copies are still in the air. Among equals the
        // first in the list wins.
        if (!piece || piece->colour != colour || piece->values.counter < 1) continue;
        if (!best || piece->values.counter < best->values.counter) best = piece;
    }
    return best;
}

// Its body is wanted for a flight to the panel or the boss.
bool fliesElsewhere(const Piece& plane) {
    if (!objectives().isPending(Objective::Orders)) return bossHealth().isHurtBy(plane.colour);
    return objectives().isOpen(orderFor(plane.colour)) || objectives().isOpen(OrderId::Plane);
}

void sendUnit(const Piece& food, Piece& collector, bool visible, float time, Callback landed) {
    Object& copy = smallCopyOf(food);
    copy.opacity = visible ? 1 : 0;
    copy.scale = Vec2(morselScale);
    fly(copy, collector.object(), {.time = time, .realTime = true}, std::move(landed));
    // This has to fall at take-off: feedFrom chooses again for the next unit, and would otherwise
    // send too many to the same collector.
    if (--collector.values.counter < 1) collector.spendCounter();
}

// The collector may have gone off, and its piece been reused, while the copy was on its way.
bool countDown(const Ref<Piece>& collector, PieceKind kind) {
    if (!collector || collector->kind != kind || collector->values.spent) return false;
    collector->showCounter(collector->values.shown - 1);
    return true;
}

}  // namespace

int unitsOf(const Piece& piece) { return piece.kind == PieceKind::Plane ? piece.values.counter : 1; }

void Feeding::beforeStep() {
    fed_.clear();
    chargerFlights_ = 0;
    splashDone = false;
}

void Feeding::feedFrom(Ref<Piece> piece) {
    // A piece that is offered again in the same step gives nothing more.
    if (!fed_.add(piece)) return;
    const int units = unitsOf(*piece);
    const bool seen = piece->kind != PieceKind::Plane || !fliesElsewhere(*piece);
    // A plane of 3 that finds blasts needing 2 and 5 gives two units to the first, which is then
    // spent, and the third to the other, leaving it 4. Each unit feeds a blast and a charger
    // alike, not one or the other.
    for (int unit = 1; unit <= units; ++unit) {
        const Ref<Piece> blast = fullestOf(pieceLists().colorBlastContainer, piece->colour);
        const Ref<Piece> charger = fullestOf(pieceLists().PowerChargerContainer, piece->colour);
        if (!blast && !charger) return;
        // Only the last unit may be seen, so a plane does not send out a bunch of equal copies.
        if (blast) feedColourBlast(*piece, blast, seen && unit == units);
        if (charger) feedCharger(*piece, charger, seen && unit == units);
    }
}

void Feeding::feedColourBlast(const Piece& food, Ref<Piece> blast, bool visible) {
    const float time = flights::quick.time;
    const Colour splash = food.kind == PieceKind::Plane ? Colour::Any : food.colour;
    // The place is taken now, since the blast may have gone off before the copy arrives.
    const Vec3 place = inFlightPlane(blast);
    if (blast->look()) punchScale(blast->look(), blastSquash).delay(time - blastLead);
    sendUnit(food, *blast, visible, time, [=, this] { destroyCandiesForColorBlast(blast, splash, place); });
}

void Feeding::destroyCandiesForColorBlast(Ref<Piece> blast, Colour colour, Vec3 place) {
    if (!std::exchange(splashDone, true)) PlayClip(fmt::format("honeyCombSplash{}", seasonSuffix()));
    // The result is not needed: the sound and the splash belong to the landing, even if the blast
    // is no longer there to be counted down.
    countDown(blast, PieceKind::ColourBlast);
    if (colour != Colour::Any) spawnEffect("Effects/HoneyCombAdd", place, coloured(colour));
}

void Feeding::feedCharger(const Piece& food, Ref<Piece> charger, bool visible) {
    const float time = flights::quick.time + chargerSpacing * static_cast<float>(chargerFlights_);
    // The first visible copy of a step adds no delay, the second 0.1 s, and the eighth and all
    // later ones 0.7 s. Unseen units do not move the count on, so they hold up nobody.
    if (visible) chargerFlights_ = std::min(chargerFlights_ + 1, mostSpacings);
    if (charger->look()) punchScale(charger->look(), chargerSquash).delay(time - chargerLead);
    sendUnit(food, *charger, visible, time, [charger] {
        hitSounds().playObjHit();
        countDown(charger, PieceKind::PowerCharger);
    });
}

void Feeding::destroyCandiesForLock(Ref<Piece> lock) {
    PlayClip("KeyHitLock");
    if (!countDown(lock, PieceKind::Lock)) return;
    punchScale(lock->look(), lockPunch, lockPunchTime);
    // A lock of 8 keys with 7 left has 0 cracks, and with 6 left it has 1, which shows the sprite
    // ending in 2. The damage remembers the stage already drawn, so keys that bring no new crack
    // leave the sprite alone.
    const int cracks = lockCracks(lock->values.total, lock->values.shown);
    if (cracks <= lock->values.damage) return;
    lock->values.damage = cracks;
    PlayClip("lockMove");
    lock->setSprite(fmt::format("{}_lock{}", balloonSprite(lock->colour), cracks + 1));
}

}  // namespace puffmere
