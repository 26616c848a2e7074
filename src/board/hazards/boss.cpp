/*
 * Runs the boss's turns. reactToAction shows his health and counts the actions without a hit, and
 * takeTurn decides whether he attacks, charges up or merely recovers. An attack is drawn by
 * chooseAttack, perhaps replaced by a tutorial's, then struck by lightning and followed by the
 * settling of the board. The hit flag and the stun count are shared with the boss's health record,
 * and the joker may vanish during a wait, so he is looked up anew after it.
 */
#include "board/hazards/boss.h"

#include "board/destruction/dimming.h"
#include "board/effects.h"
#include "board/hazards/boss_attack.h"
#include "board/hazards/lightning.h"
#include "board/hazards/surprises.h"
#include "board/help_state.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/flight.h"
#include "board/objectives/moves.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int missesUntilLaugh = 3;
constexpr float windUpTime = 0.5f;
constexpr float boltTime = 0.6f;

constexpr std::string_view gooTint = "#8fdc3a";
constexpr std::string_view curseTint = "#5ec8ff";

// The attacks that the tutorials talk about.
struct ShownAttack {
    NegativeSurprise caseId;
    CellPos target;
};

constexpr ShownAttack firstBossLesson{NegativeSurprise::DoubleSticky, {5, 1}};
constexpr std::array<ShownAttack, 2> secondBossLessons{
    {{NegativeSurprise::SeveralCounters, {1, 5}}, {NegativeSurprise::SeveralSticky, {3, 7}}}};

// Replaces the drawn attack with the one that the tutorial describes. The first lesson wins over
// any stage; otherwise stage 0 keeps the draw, and stages 1 and 2 pick entries 0 and 1. If the
// lesson's cell does not exist, the draw also stands.
void followTutorial(BossAttack& attack, int boss2AttackStage) {
    const bool teachingFirst = help().teachingBossAttack;
    if (!teachingFirst && boss2AttackStage == 0) return;
    const ShownAttack& shown =
        teachingFirst ? firstBossLesson : secondBossLessons.at(static_cast<std::size_t>(boss2AttackStage - 1));
    if (BlockManager* cell = grid().find(shown.target)) attack = {shown.caseId, cell, true};
}

bool attacksAfter(int movesMade) { return isDue(level().boss.attackInterval, movesMade); }

}  // namespace

void Boss::enter(Object& spot) {
    const bool second = level().boss.mode == BossMode::Second;
    Object& figure = instantiate(second ? "Prefabs/GamePlay/JokerObject2" : "Prefabs/GamePlay/JokerObject", spot);
    figure.name = "JokerObject";
    joker = figure.get<jokerScript>();
}

Ref<Object> Boss::hitLocation() const { return joker ? Ref(joker->hitLocation()) : nullptr; }

void Boss::resetJoker() {
    if (joker) joker->resetJoker();
}

void Boss::reactToAction() {
    if (!joker) return;
    joker->start(joker->setHealthAfterMove());
    // Reads the flag and clears it in one step, so that a hit counts for one action only.
    if (std::exchange(bossHealth().bossHitInMove, false)) {
        // Three actions in a row without a hit make him laugh. From -1 the opening brings the
        // count to 0, so the laugh comes with the third action after it, and the count starts
        // again at 0.
        moveWithoutBossHit = 0;
    } else if (++moveWithoutBossHit >= missesUntilLaugh) {
        joker->jokerLaughCall();
        moveWithoutBossHit = 0;
    }
}

Routine Boss::takeTurn() {
    if (joker && !joker->isBeaten()) {
        // On the move before an attack falls due he only charges up, which warns the player one
        // move ahead. An attack that is due now takes precedence over charging for the next.
        if (attacksAfter(moves().made())) {
            co_await bossAttack(bossHealth().jokerStunedMoveCount >= 1, 0);
        } else if (attacksAfter(moves().made() + 1)) {
            joker->jokerPowerGenerate();
        }
    }
    // The tutorial's two attacks come on top of the regular turn and ignore any stun. The flag is
    // cleared as it is read, so they happen once.
    if (joker && std::exchange(help().bossAttacksFromHelp, false)) {
        co_await bossAttack(false, 1);
        co_await bossAttack(false, 2);
    }
    // Comes last, so that the attack above still sees the stun count as it was before this turn's
    // recovery.
    if (joker) recover();
}

// Stunned during one move, he comes round at the end of the next.
void Boss::recover() {
    int& stunned = bossHealth().jokerStunedMoveCount;
    if (stunned == 1) {
        stunned = 2;
    } else if (stunned == 2) {
        stunned = 0;
        joker->jokerStunned(false);
    }
}

// A stunned boss makes his throw, but the routine ends without a wait or a strike. Otherwise it
// waits for the wind-up, draws an attack and finishes when the board is at rest.
Routine Boss::bossAttack(bool stunnedMove, int boss2AttackStage) {
    if (joker) joker->jokerPowerThrow(stunnedMove);
    if (!stunnedMove) co_await seconds(windUpTime);
    if (joker) joker->powerBall().hide();
    if (stunnedMove) co_return;

    std::optional<BossAttack> attack = chooseAttack(level().boss);
    if (!attack) co_return;
    if (joker) {
        spawnEffect("Effects/Hazards/BossBlast", inFlightPlane(joker->powerBall()),
                    {{"tint", std::string(attack->atDarts ? gooTint : curseTint)}});
    }
    followTutorial(*attack, boss2AttackStage);
    // The blast at his hand has been shown by now, but an attack with nothing to hit goes no
    // further.
    if (!attack->target) co_return;

    co_await inlined(strike(*attack));
    co_await inlined(settleBoard());
}

Routine Boss::strike(BossAttack attack) {
    // Dynamite set beside a dart is aimed at darts as well, yet it is no goo, so it takes the
    // curse's tint.
    const bool isGoo = attack.atDarts && attack.caseId != NegativeSurprise::SeveralCounters;
    const std::string tint(isGoo ? gooTint : curseTint);
    if (joker) throwLightning(joker->hitLocation(), attack.target->_Block, tint);
    PlayClip("throwShock");
    dimming().BlackBgAnimForBossAttack();
    co_await seconds(boltTime);

    spawnEffectAt("Effects/Hazards/BossBlast", attack.target->_Block, {{"tint", tint}});
    PlayClip("makeHurdle");
    co_await surprises().nagativeGenerations(attack.target, attack.caseId, SurpriseSource::Boss);
    // A penguin in a new colour may complete a line.
    work().affectedBlockTemp.add(attack.target);
}

}  // namespace puffmere
