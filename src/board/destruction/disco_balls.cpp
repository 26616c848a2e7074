/*
 * Throws mirror balls in an arc to the icon of the dragon bar and starts DragonCollected for each,
 * either for one ball from a cell or for a full bar's worth.
 */
#include "board/destruction/disco_balls.h"

#include "board/destruction/hit_show.h"
#include "board/game_play.h"
#include "board/objectives/arcs.h"
#include "board/objectives/flight.h"
#include "board/powers/dragon_bar.h"

namespace puffmere {
namespace {

constexpr std::string_view ballTemplate = "Effects/Hits/FlyingDiscoBall";
constexpr float launchHeight = 0.5f;
constexpr int ballsForFullBar = 7;
constexpr float ballGap = 0.1f;

void toss(Object& ball) {
    ball.position.y += launchHeight;
    const Ref<Object> bar = dragonBar().ballIcon();
    // With no icon to aim at, the ball's target is its own raised position.
    flyInArc(ball, (bar ? *bar : ball).worldPosition(), arcs::SlerpTest2);
}

}  // namespace

void CollectDiscoBallAnim(BlockManager* b) {
    Object& ball = standIn(ballTemplate, b);
    toss(ball);
    PlayClipOnce("discoBall");
    dragonBar().start(dragonBar().DragonCollected(ball));
}

Routine StartDiscoBallAnimation() {
    for (int sent = 0; sent < ballsForFullBar; ++sent) {
        const Ref<Object> ball = liftToInterface(instantiate(ballTemplate, gamePlay().object()));
        ball->setWorldXY(Vec2(0));
        toss(*ball);
        // Spaces the balls and also holds back DragonCollected, which starts 0.1 seconds after
        // each toss, for the last ball at about 0.7.
        co_await seconds(ballGap);
        dragonBar().start(dragonBar().DragonCollected(ball));
    }
}

}  // namespace puffmere
