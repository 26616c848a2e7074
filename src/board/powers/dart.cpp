#include "board/powers/dart.h"

#include "app/core/game_controller.h"
#include "board/flow/end_of_move.h"
#include "board/game_play.h"
#include "board/hazards/boss.h"
#include "board/input_gate.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/flight.h"
#include "board/powers/power_bar.h"
#include "board/powers/power_button.h"
#include "level/level_document.h"
#include "locale/orientation_detector.h"

namespace puffmere {

namespace {

constexpr std::int64_t dartPercent = 4;
constexpr float pairDelay = 0.3f;
constexpr float spreadTime = 0.5f;
constexpr float throwTime = 2.5f;
const std::array pairPlaces{Vec2(-0.5f, 0.7f), Vec2(0.5f, 0.7f)};

Object& makeDart(Vec2 place) {
    Object& dart = instantiate("Creatures/ThrownDart", gamePlay().object());
    dart.setWorldPosition({place, flightDepth});
    addTrail(dart);
    return dart;
}

// A booster's darts come from the middle of the board, and stand apart before they fly.
Routine launchFrom(Vec2 place, int healthToReduce) {
    const Ref<Object> dart = makeDart(Vec2(0));
    const Ref<Object> ordObj = boss().hitLocation();
    co_await moveTo(dart, place, spreadTime);
    co_await inlined(bossHealth().slerpAnim(dart, ordObj, true, healthToReduce));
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
    if (fromPower) {
        const Vec2 button = powerBar().button(GameRewardType::Dartpower).object().worldPosition();
        bossHealth().start(bossHealth().slerpAnim(makeDart(button), boss().hitLocation(), true, healthToReduce));
    } else {
        co_await seconds(pairDelay);
        for (const Vec2 place : pairPlaces) bossHealth().start(launchFrom(place, healthToReduce));
    }
    bossHealth().checkForBossObjComplete();
    co_await seconds(throwTime);

    co_await inlined(endOfMove().afterMove(false, false));
    controller().isPowerInUse = false;
    orientation().UnlockOrientation(true);
}

}  // namespace puffmere
