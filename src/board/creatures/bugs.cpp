/*
 * Counts down the winged bugs, flies the due ones to their landing cells and lets bugs and spiders
 * recover. What differs between angel and devil is read from a Nature, so the routines are shared.
 * MoveBug starts one SwipeBug per hop and settles the board without waiting for the landings. The
 * flights share two sound flags and the spiders' laugh, which the first to take off uses up. A
 * flight is known by its tween named Piece::travel, which MoveBugWings checks too.
 */
#include "board/creatures/bugs.h"

#include "board/creatures/hops.h"
#include "board/creatures/spider_look.h"
#include "board/creatures/spiders.h"
#include "board/creatures/turns.h"
#include "board/destruction/destruction.h"
#include "board/effects.h"
#include "board/hazards/surprises.h"
#include "board/input_gate.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/model/piece_lists.h"
#include "board/objectives/score.h"
#include "board/sounds.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int flightScore = 250;
constexpr int bothLights = 2;
constexpr float flightTime = 2;
constexpr float eatenAfter = 0.8f;
// Counted from take-off like eatenAfter, so the second wait in SwipeBug lasts 1.8 - 0.8 = 1 s, and
// the flight ends 0.2 s after it.
constexpr float wingsRestAfter = 1.8f;
// The board settles while the bugs are still in the air.
constexpr float settleAfter = 0.74f;
constexpr float relightTime = 0.8f;
constexpr float laughTime = 1;

// What sets the angel and the devil apart.
struct Nature {
    BugKinds kind;
    int CreatureSettings::* interval;
    SurpriseSource surprise;
    std::string_view moveSound;
    std::string_view laughSound;
    std::string_view dust;
};

constexpr Nature angel{BugKinds::Angels,      &CreatureSettings::posBugInterval,
                       SurpriseSource::Angel, "goodBugMoving",
                       "goodEggBreakLaugh",   "Effects/AngelMove"};
constexpr Nature devil{BugKinds::Devils,      &CreatureSettings::negBugInterval,
                       SurpriseSource::Devil, "badBugMoving",
                       "badEggBreakLaugh",    "Effects/DevilMove"};

bool isWinged(const Piece& piece) { return piece.kind == PieceKind::Bug && piece.variant != PieceVariant::Spider; }

// Every variant but Positive comes out as the devil, a spider too, so callers check isWinged
// first.
const Nature& natureOf(const Piece& bug) { return bug.variant == PieceVariant::Positive ? angel : devil; }

bool isAmong(const Piece& bug, BugKinds mode) { return mode == BugKinds::Both || mode == natureOf(bug).kind; }

bool fliesNext(const Piece& bug) { return bug.values.counter == 1; }

// A count that has run out starts again, whether the bug gets to fly or not.
bool countDown(Piece& bug) {
    // With an interval of 3 the counter goes 3, 2, 1, and the third call takes it to 0, puts back
    // 3 and returns true. An interval of 1 is due on each move.
    if (--bug.values.counter > 0) return false;
    bug.values.counter = level().creatures.*natureOf(bug).interval;
    return true;
}

void showLaugh(const Object& look, bool laughing) {
    look.child("body/laugh").setActive(laughing);
    look.child("body/mouth").setActive(!laughing);
}

}  // namespace

Routine Bugs::MoveBug(BugKinds mode) {
    const CellList due = grid().cellsWhere([mode](const BlockManager* cell) {
        // countDown stands before isAmong so that bugs of the other kind count as well. A devil
        // whose count runs out in a call for Angels starts again without flying.
        return cell->_Candy && isWinged(*cell->_Candy) && countDown(*cell->_Candy) && isAmong(*cell->_Candy, mode);
    });
    std::optional<std::vector<Hop>> hops = planHops(due, landingCells(), {});
    if (!hops) co_return;

    inputGate().DisableGameInput();
    // Grounded bugs have still used up their count, and the board still settles; just the flights
    // and tookOff are left out.
    if (!grounded) {
        for (Hop& hop : *hops) {
            redirect(hop, scriptedLanding);
            start(SwipeBug(hop));
        }
        tookOff.raise();
    }
    co_await seconds(settleAfter);
    angelMoveSoundPlayed = devilMoveSoundPlayed = false;
    co_await inlined(settleBoard());
}

Routine Bugs::SwipeBug(Hop hop) {
    // Taken before takeLandingCell, while the bug is still found in its old cell.
    const Ref<Piece> bug = hop.startBlock->_Candy;
    const Nature& nature = natureOf(*bug);
    const Ref<Object> look = takeLandingCell(hop, eatenAfter);
    moveTo(look, Vec2(0), flightTime).ease(Ease::InOutSine).named(Piece::travel);
    ++bug->values.moveCounter;
    bug->play("fly");
    surprises().generateAsPerPro(hop.startBlock, nature.surprise);

    // A spider that found nowhere to hop to passes its laugh on.
    const bool laughs = std::exchange(spiders().spiderLaugh, false);
    // The exchange returns the old flag and sets it, so however many bugs of a kind take off
    // together, one plays the sound.
    if (!std::exchange(&nature == &angel ? angelMoveSoundPlayed : devilMoveSoundPlayed, true)) {
        PlayClip(nature.moveSound);
        if (laughs) PlayClip(nature.laughSound);
        showLaugh(*look, laughs);
    }
    spawnEffectAt(nature.dust, hop.startBlock->_Block);
    score().AddScore(flightScore, hop.startBlock->worldPosition());

    co_await seconds(eatenAfter);
    if (look) showLaugh(*look, false);
    co_await seconds(wingsRestAfter - eatenAfter);
    // The counter was restarted before the flight, so with an interval of 1 the bug goes straight
    // back to the ready pose.
    if (look) bug->play(fliesNext(*bug) ? "ReadytoFly" : "TransitToIdle");
    co_await until([look] { return !look || !hasTween(look, Piece::travel); });
    if (look) setAirborne(*look, false);
}

void Bugs::MoveBugWings(BugKinds mode) const {
    for (const Ref<Piece>& bug : pieceLists().bugContainer) {
        if (!isWinged(*bug) || !fliesNext(*bug) || !isAmong(*bug, mode)) continue;
        // One in the air takes the pose when it lands.
        if (!hasTween(bug->look(), Piece::travel)) bug->play("ReadytoFly");
    }
}

void Bugs::healUnhit() {
    // Taking the list also empties it, so the next move starts with no hits noted.
    const PieceList hit = std::exchange(destruction().bugsNotToReset, {});
    for (const Ref<Piece>& bug : pieceLists().bugContainer) {
        if (bug->kind != PieceKind::Bug || hit.contains(bug)) continue;
        if (std::exchange(bug->values.damage, 0) != 0) start(resetBugBulb(bug));
    }
}

Routine Bugs::resetBugBulb(Ref<Piece> bug) {
    const Ref<Object> look = bug->look();
    if (bug->variant == PieceVariant::Spider) co_return look->get<spiderScript>().resetSpiderHealth();

    instantiate("Effects/RelifeBug", look);
    co_await seconds(relightTime);
    // A hit during the wait raises the damage again, and relighting both lights would then hide
    // it.
    if (look && bug->values.damage == 0) bug->setStage(bothLights);
}

Routine makeFaceNormal(Ref<Object> look) {
    co_await seconds(laughTime);
    if (look) showLaugh(*look, false);
}

}  // namespace puffmere
