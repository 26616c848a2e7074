// The pieces whose hit mostly hands work to another part of the game.
#include "board/destruction/hit_show.h"
#include "board/destruction/piece_hits.h"
#include "board/hazards/boss.h"
#include "board/hazards/colour_generators.h"
#include "board/hazards/sucker.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/work_lists.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int robotScore = 2000;
constexpr int shellGeneratorScore = 300;
constexpr Vec2 dartPunch{0.7f};
constexpr float dartPunchTime = 0.5f;
constexpr float suckerHop = 0.6f;
constexpr float suckerHopTime = 0.25f;
constexpr float suckerFallTime = 0.9f;
constexpr float dartSpacing = 1;

struct DartKind {
    int darts;
    // With a boss of 1000 health, a single dart takes 40, and a double one 35 twice, 70 in all.
    int perMille;  // of the boss's full health, for each of them
    int score;
};

constexpr DartKind singleDart{1, 40, 1500};
constexpr DartKind doubleDart{2, 35, 3000};

void throwDarts(const BlockManager* from, int count, int damage) {
    // Without a boss to hit, the darts are not shown; unwrapDart has already given the score by
    // then.
    if (!boss().joker || boss().joker->isBeaten()) return;
    for (int index = 0; index < count; ++index) {
        Object& dart = standIn("Creatures/ThrownDart", from);
        // Centres the row on the cell: one dart has offset 0, two have -0.5 and 0.5.
        dart.position.x += dartSpacing * (static_cast<float>(index) - static_cast<float>(count - 1) / 2);
        spawnEffectAt("Effects/StripeGeneration", dart);
        bossHealth().throwDart(dart, damage);
    }
}

void unwrapDart(const Hit& hit) {
    const DartKind& kind = hit.piece->variant == PieceVariant::SecondDart ? doubleDart : singleDart;
    // Multiplied in 64 bits so that a large health does not overflow, then rounded down for each
    // dart: health 1010 gives 35 for a double dart, so 70 in all.
    const auto damage = static_cast<int>(std::int64_t{level().boss.health} * kind.perMille / 1000);
    bossHealth().bossHealthCounter -= kind.darts * damage;
    score().AddScore(kind.score);
    bossHealth().checkForBossObjComplete();
    PlayClip("plasticBagBreak");
    showHit("Wrapping", hit.piece);
    throwDarts(hit.cell, kind.darts, damage);
    // Comes last, as the effect and the darts before it take their places from the piece and its
    // cell.
    popCell(hit.cell);
}

void reviveDeadBalloon() {
    // The list is emptied before the loop. A cell on it may have lost its drained balloon since,
    // hence the test below.
    for (BlockManager* cell : std::exchange(sucker().deadBalloons, {})) {
        if (!cell->holds(PieceKind::Sucker)) continue;
        cell->_Candy->become(PieceKind::Plain);
        spawnEffectAt("Effects/Hazards/Recolour", cell->_Block, coloured(cell->_Candy->colour));
        work().affectedBlockTemp.add(cell);
        work().affectedColumns.add(cell->_ColumnID);
    }
}

}  // namespace

void hitDart(const Hit& hit) {
    Piece& dart = *hit.piece;
    bossHealth().bossHitInMove = true;
    PlayClip("dartCountDecrease");
    // A counter of 2 goes to 1 and is shown; a counter of 1 goes to 0 and unwraps the dart.
    if (--dart.values.counter < 1) return unwrapDart(hit);
    dart.showCounter(dart.values.counter);
    punchScale(dart.look(), dartPunch, dartPunchTime);
    punchScale(dart.look(), dartPunch, dartPunchTime).delay(0.2f);
}

void hitSucker(const Hit& hit) {
    // Drained balloons have the same kind as the sucker itself. A hit on one ends here, with
    // nothing but the score from claim.
    if (hit.cell != sucker().suckingObject) return;
    dropOffScreen(standIn(lookTemplate(PieceKind::Sucker), hit.cell), suckerHop, suckerHopTime, suckerFallTime);
    showHit("Dizzy", hit.cell->_Block);
    PlayClip("boing");
    sucker().destroySuckingObject(hit.cell);
    sucker().suckingObject = nullptr;
    // Drained balloons turn plain again only when the last sucker is gone.
    if (--sucker().suckingObjectCount <= 0) reviveDeadBalloon();
}

Routine hitRobot(Hit hit) {
    // Scored and counted here because showOffAndCollect does neither.
    scoreAt(hit.cell, robotScore);
    objectives().count(OrderId::Robot);
    co_await inlined(showOffAndCollect(hit, OrderId::Robot, "robotCollect", flights::prize));
}

// The piece is only noted down and stays in its cell.
void hitColourGenerator(const Hit& hit) { colourGenerators().affectedColorGenerator.add(hit.cell); }

void hitShellGenerator(const Hit& hit) {
    Piece& clam = *hit.piece;
    showHit("Shell", clam);
    // The health left is also the stage to show: from 3 it goes to stage 2, then to 1, and the
    // third hit breaks it. Only that last hit scores the 300 and counts for the order.
    if (--clam.values.health > 0) {
        clam.setStage(clam.values.health);
        PlayClip("shellGen_crack");
        shakeSideways(clam);
        return;
    }
    PlayClip("shellGen_break");
    spawnEffectAt("Effects/Ring", clam);
    scoreAt(hit.cell, shellGeneratorScore);
    objectives().count(OrderId::ShellGenerator);
    popCell(hit.cell);
}

}  // namespace puffmere
