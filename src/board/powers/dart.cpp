#include "board/powers/dart.h"

#include "board/flow/end_of_move.h"
#include "board/game_play.h"
#include "board/input_gate.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/flight.h"
#include "board/powers/power_bar.h"
#include "board/powers/power_button.h"
#include "core/game_controller.h"
#include "layout/orientation_detector.h"
#include "level/level_document.h"

namespace puffmere {

namespace {

constexpr std::int64_t dartPercent = 4;
constexpr float pairDelay = 0.3f;
constexpr float throwTime = 2.5f;
// A booster's darts come from the middle of the board, and stand apart before they fly.
const std::array pairPlaces{Vec2(-0.5f, 0.7f), Vec2(0.5f, 0.7f)};

Object& makeDart(Vec2 place) {
    Object& dart = instantiate("Creatures/ThrownDart", gamePlay().object());
    dart.setWorldPosition({place, flightDepth});
    return dart;
}

}  // namespace

Routine DartHitPower(bool fromPower) {
    // Its tutorial takes the press while the board is still closed.
    if (fromPower) co_await until([] { return inputGate().canBeSwiped(); });
    orientation().LockOrientation(true);
    controller().isPowerInUse = true;
    inputGate().DisableGameInput();

    // The objective counts the damage at once; the boss's bar follows as the darts land.
    const auto healthToReduce = static_cast<int>(level().boss.health * dartPercent / 100);
    bossHealth().bossHealthCounter -= fromPower ? healthToReduce : 2 * healthToReduce;
    bossHealth().resetThrowQueue();
    if (fromPower) {
        const Vec2 button = powerBar().button(GameRewardType::Dartpower).object().worldPosition();
        bossHealth().throwDart(makeDart(button), healthToReduce);
    } else {
        co_await seconds(pairDelay);
        for (const Vec2 place : pairPlaces) bossHealth().throwDart(makeDart(Vec2(0)), healthToReduce, place);
    }
    bossHealth().checkForBossObjComplete();
    co_await seconds(throwTime);

    co_await inlined(endOfMove().afterMove(false, false));
    controller().isPowerInUse = false;
    orientation().UnlockOrientation(true);
}

}  // namespace puffmere
