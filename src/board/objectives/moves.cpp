#include "board/objectives/moves.h"

#include "board/effects.h"
#include "board/flow/end_of_move.h"
#include "board/flow/finale.h"
#include "board/flow/hud.h"
#include "board/input_gate.h"
#include "board/matching/hint.h"
#include "board/model/conveyors.h"
#include "board/objectives/flight.h"
#include "board/outcome.h"
#include "board/powers/free_powers.h"
#include "board/powers/power_bar.h"
#include "board/sounds.h"
#include "core/game_controller.h"
#include "core/touch_gate.h"
#include "engine/core/arithmetic.h"
#include "engine/render/text.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr std::string_view timerName = "Timer";
constexpr Vec2 highlightPunch{0.6f};
constexpr int lowMoves = 10;

constexpr float plainLead = 0.2f;
constexpr float giftLead = 0.7f;
constexpr float increaseTime = 2;
// The "+5" stands for a second, throbs, and dives into the counter.
constexpr float standTime = 1;
constexpr float throbTime = 0.2f;
constexpr float diveTime = 0.4f;

// The board may have met the last objective while it was closed.
void handBoardBack() {
    if (finale().beginIfWon() || outcome().askedOnce) return;
    inputGate().EnableGameInput();
    hint().StartHint();
}

}  // namespace

void Moves::setUp(const LevelDocument& document) {
    timed_ = document.general.mode == LevelMode::Time;
    if (timed_) {
        timeCounter = document.general.seconds;
    } else {
        totalMoves = moveCounter = document.general.moves;
    }
}

void Moves::updateMovesCountText(bool doHighLight) {
    if (timed_) return;
    moveAccepted_ = true;
    updateMovesCountText(moveCounter - 1, doHighLight);
}

void Moves::reduceMoveCounter() {
    --moveCounter;
    moveAccepted_ = false;
}

// The counter's numbers throb at every move, in the frames that a cascade keeps busy.
void Moves::onBoardBuilt() {
    const Span throb = punchSpan(highlightPunch.x);
    hud().movesLabel().get<Text>().makeLetters(1 + throb.least, 1 + throb.most, "0123456789");
}

// An action that turned out to be free gives its move back.
void Moves::onMoveEnded() {
    if (std::exchange(moveAccepted_, false)) hud().showMoves(moveCounter);
}

void Moves::updateMovesCountText(int MovesCount, bool doHighLight) {
    hud().showMoves(MovesCount);
    if (doHighLight) punchScale(hud().movesLabel(), highlightPunch);
}

void Moves::add(int amount) {
    int& counter = timed_ ? timeCounter : moveCounter;
    counter = saturatingAdd(counter, amount);
    hud().showMoves(moveAccepted_ ? counter - 1 : counter);
}

void Moves::flyToCounter(Object& copy) {
    if (!outcome().decided() && !outcome().askedOnce && moveCounter > lowMoves) {
        hud().setLowMovesWarning(false);
        powerBar().StopHighlightingPower();
    }
    fly(copy, hud().movesLabel(), {.landingScale = 0.6f, .realTime = true},
        [] { spawnEffect("Effects/Sparkle", inFlightPlane(hud().movesLabel())); });
}

Routine Moves::MoveIncrease(int moves, bool showGift) {
    controller().isPowerInUse = true;
    inputGate().DisableGameInput();
    ++increasesOnTheirWay_;
    if (showGift) openGiftBox();
    co_await seconds(showGift ? giftLead : plainLead);
    flyIncrease(moves);
    co_await seconds(increaseTime);
    controller().isPowerInUse = false;
    inputGate().EnableGameInput();
    hint().StartHint();
}

void Moves::flyIncrease(int moves) {
    constexpr float takeOff = standTime + 2 * throbTime;
    Object& badge = instantiate("Prefabs/Popups/Plus_3&5", hud().stage(), {{"moves", moves}});
    PlayClip("plus3");
    scaleTo(badge, 1.5f, throbTime).delay(standTime).ease(Ease::Linear);
    scaleTo(badge, 1.3f, throbTime).delay(standTime + throbTime).ease(Ease::Linear);
    scaleTo(badge, 0.3f, diveTime).delay(takeOff).ease(Ease::Linear);
    moveTo(badge, Vec2(hud().movesLabel().worldPosition()), diveTime)
        .world()
        .delay(takeOff)
        .ease(Ease::Linear)
        .then(this, [this, moves, &badge] {
            --increasesOnTheirWay_;
            add(moves);
            // The first of the new seconds is a whole one.
            if (isRunning(timerName)) startTimer();
            spawnEffect("Effects/StarActive", inFlightPlane(badge));
            scaleTo(badge, 0.f, throbTime).ease(Ease::Linear).thenDestroy();
        });
}

void Moves::startTimer() {
    if (timed_ || level().conveyors.mode == ConveyorMode::ByClock) restart(Timer(), timerName);
}

void Moves::stopTimer() { stop(timerName); }

Routine Moves::Timer() {
    for (;;) {
        co_await seconds(1);
        // The seconds of a rescue are still on their way when its clock starts.
        if (increasesOnTheirWay_ > 0) continue;
        if (timed_) {
            timeCounter = std::max(timeCounter - 1, 0);
            hud().showMoves(timeCounter);
            if (timeCounter == 0) co_return timeIsUp();
        }
        if (level().conveyors.mode == ConveyorMode::ByClock) co_await inlined(shiftConveyors());
    }
}

// With every objective met on a busy board, the end of the running move starts the finale.
void Moves::timeIsUp() {
    const bool atRest = inputGate().canBeSwiped();
    endOfMove().lose();
    if (atRest) finale().beginIfWon();
}

// A shift that falls due on a busy board is lost.
Routine Moves::shiftConveyors() {
    ++moveTimeCounter;
    if (!inputGate().canBeSwiped()) co_return;
    for (const Axis axis : {Axis::Row, Axis::Column}) {
        std::vector<ConveyorSetup> due = conveyors().dueAt(axis, moveTimeCounter);
        if (!due.empty()) co_await conveyors().Swipe(std::move(due));
    }
    if (inputGate().canBeSwiped()) co_return;
    touchGate().EnableTouch();
    handBoardBack();
}

}  // namespace puffmere
