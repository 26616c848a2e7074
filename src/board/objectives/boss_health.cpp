/*
 * Keeps two healths for the boss: bossHealthCounter decides the objective and falls as a balloon
 * is thrown, while bossHealthCounterForBar drives the bar and falls on arrival. A throw starts a
 * routine that waits its turn, flies through flyToBoss and ends in calculateBossHealth, which also
 * decides whether he is stunned. The turns are counted per step, and the damage towards a stun per
 * move.
 */
#include "board/objectives/boss_health.h"

#include "board/destruction/hit_sounds.h"
#include "board/effects.h"
#include "board/hazards/boss.h"
#include "board/model/piece.h"
#include "board/objectives/arcs.h"
#include "board/objectives/feeding.h"
#include "board/objectives/flight.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/outcome.h"
#include "board/sounds.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

// It is also what a unit scores.
constexpr int damagePerUnit = 5;
constexpr int defeatBonus = 7500;
constexpr int stunningPercent = 7;

constexpr float throwSpacing = 0.2f;
constexpr int longestQueue = 10;
constexpr float balloonLandingScale = 0.5f;

constexpr float dartMoveTime = 0.5f;
constexpr float dartSwell = 2;
constexpr float dartSwellTime = 0.3f;
constexpr float dartAimTime = 0.8f;

Objective bossObjective() { return level().boss.mode == BossMode::Second ? Objective::Boss2 : Objective::Boss1; }

// Without a boss to aim at, it arrives where it stands.
void flyToBoss(Object& missile, const Arc& arc, float landingScale, Callback arrived) {
    const Ref<Object> target = boss().hitLocation();
    scaleTo(missile, landingScale, arc.timeToTravel).ease(Ease::Linear);
    // The `arrived` callbacks place their effect where the missile is, so they have to run before
    // endFlight.
    flyInArc(missile, (target ? *target : missile).worldPosition(), arc, [&missile, arrived] {
        hitSounds().playObjHit();
        arrived();
        endFlight(missile);
    });
}

}  // namespace

void BossHealth::setUp(const LevelDocument& document) {
    bossHealthCounter = bossHealthCounterForBar = document.boss.health;
}

bool BossHealth::isHurtBy(Colour colour) const {
    return objectives().isPending(bossObjective()) && std::ranges::count(level().boss.ColorForBossHit, colour) > 0;
}

void BossHealth::throwBalloon(const Piece& piece) {
    bossHitInMove = true;
    // A plane of 3 takes 15 from the boss and scores 15; any other piece counts for 5.
    const int damage = unitsOf(piece) * damagePerUnit;
    bossHealthCounter -= damage;
    score().AddScore(damage);
    checkForBossObjComplete();
    // The routine gets a copy of the picture, the colour and the damage by value, because it goes
    // on after this call has returned and must not read `piece` then.
    start(slerpAnim(smallCopyOf(piece), piece.colour, damage));
}

void BossHealth::throwDart(Object& dart, int health, std::optional<Vec2> posToSpawn) {
    start(slerpDart(liftToInterface(dart), health, posToSpawn));
}

void BossHealth::checkForBossObjComplete() {
    if (bossHealthCounter > 0) return;
    objectives().close(bossObjective());
    score().AddScore(defeatBonus);
    if (!objectives().anyPending()) outcome().gameComplete = true;
}

// After a full queue, one throw goes at once and the queue begins again.
float BossHealth::nextThrowDelay() {
    // Counting from 0, the first throw waits 0 s, the second 0.2 s and the tenth 1.8 s; the
    // eleventh brings the counter back to 0.
    queuedThrows_ = (queuedThrows_ + 1) % (longestQueue + 1);
    return throwSpacing * static_cast<float>(queuedThrows_ - 1);
}

Routine BossHealth::slerpAnim(Ref<Object> copy, Colour colour, int health) {
    addTrail(*copy, colour);
    co_await seconds(nextThrowDelay());
    flyToBoss(*copy, arcs::SlerpTest6, balloonLandingScale, [=, this] {
        spawnEffect("Effects/ButterColorStars", inFlightPlane(copy), coloured(colour));
        calculateBossHealth(health, false);
    });
}

Routine BossHealth::slerpDart(Ref<Object> dart, int health, std::optional<Vec2> posToSpawn) {
    addTrail(*dart);
    co_await seconds(nextThrowDelay());
    if (posToSpawn) moveTo(dart, *posToSpawn, dartMoveTime).world().ease(Ease::OutSine);
    PlayClip("dartRelease");
    scaleTo(dart, dartSwell, dartSwellTime).ease(Ease::OutSine);
    // The move of 0.5 s and the swelling of 0.3 s run side by side, and this wait outlasts both,
    // so the flight starts from where the dart has come to rest.
    co_await seconds(dartAimTime);

    PlayClip("dartMove");
    flyToBoss(*dart, arcs::SlerpTest5, 1, [=, this] {
        spawnEffect("Effects/ClownHit", inFlightPlane(dart));
        calculateBossHealth(health, true);
    });
}

void BossHealth::calculateBossHealth(int reduction, bool dart) {
    const int TotalbossHealth = level().boss.health;
    bossHealthCounterForBar -= reduction;
    TotalReducedBossHealth += reduction;
    // The division rounds down: with a health of 300, arrivals of 20 give 6 and do not stun, while
    // 25 give 8 and do. The product is widened so that it cannot overflow an int. A count other
    // than 0 keeps him from being stunned again.
    const bool stuns =
        jokerStunedMoveCount == 0 && std::int64_t{TotalReducedBossHealth} * 100 / TotalbossHealth >= stunningPercent;
    // The count is set before the test for a joker, so the stun is recorded even when there is
    // none to show it.
    if (stuns) jokerStunedMoveCount = 1;
    if (!boss().joker) return;

    if (stuns) boss().joker->jokerStunned(true);
    const float share = static_cast<float>(bossHealthCounterForBar) / static_cast<float>(TotalbossHealth);
    boss().joker->setHealth(share, !objectives().isPending(bossObjective()));
    boss().joker->jokerHit(dart);
}

}  // namespace puffmere
