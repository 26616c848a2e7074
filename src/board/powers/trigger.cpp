/*
 * Fires the special pieces on the board, round after round, since one round can make new ones.
 * TriggerAllPower closes the input, chooses the plain or the stormy form and ends the animation of
 * the hammer's button. fireEverySpecial does the work in both forms and gives the input back when
 * its loop ends, which under the storm is before the clouds have cleared.
 */
#include "board/powers/trigger.h"

#include "board/game_play.h"
#include "board/input_gate.h"
#include "board/matching/matched_cells.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/outcome.h"
#include "board/powers/power_bar.h"
#include "board/powers/power_button.h"
#include "board/powers/targeting_view.h"
#include "board/work_lists.h"
#include "core/touch_gate.h"

namespace puffmere {

namespace {

constexpr float firingGap = 0.2f;
constexpr float gatherTime = 1;
constexpr float growTime = 0.75f;
constexpr float laterCloudsDelay = 0.25f;
constexpr float shrinkTime = 0.5f;
constexpr float clearTime = 0.5f;
constexpr float handBackDelay = 0.01f;

// How each cloud of the storm drifts to and fro, and whether it waits for the first ones to grow.
struct Cloud {
    std::string_view name;
    float drift;
    float driftTime;
    bool later;
};

constexpr Cloud clouds[] = {
    {"cloudParent", 0.2f, 2, false},
    {"cloud11", -0.2f, 1.2f, true},
    {"cloud3", -0.2f, 2, true},
    {"cloud33", -0.2f, 2.6f, true},
};

bool holdsSpecial(const BlockManager* cell) { return cell->holds(kinds::triggered); }

void giveInputBack() {
    inputGate().EnableGameInput();
    touchGate().EnableTouch();
}

Routine fireEverySpecial() {
    // The body runs before the test, which suits TriggerAllPower: it has already found a special.
    // A skip ends the loop even with specials still on the board.
    do {
        const CellList Blocks = grid().cellsWhere(holdsSpecial);
        for (const BlockManager* cell : Blocks) work().affectedColumns.add(cell->_ColumnID);
        matchedCells().addToMatchedBlock(Blocks, false);
        // This step and the next are both awaited, so the following search sees the board as the
        // cascade has left it.
        co_await matchedCells().UpdateMatchBlocks(0, firingGap);
        co_await cascade().CheckAllAffectedColumns(true, false);
    } while (!outcome().skipedLevelCompleteProcess && isPowerFound());
    giveInputBack();
}

// The storm's clouds keep to the screen's time, which a slowed game does not slow.
void gatherClouds(const Object& storm) {
    // The later clouds are full at 0.25 + 0.75 = 1 s, which equals gatherTime, so at normal game
    // speed the thunder shows just when the last has grown.
    for (const Cloud& cloud : clouds) {
        Object& part = storm.child(cloud.name);
        part.scale = Vec2(0);
        scaleTo(part, 1.f, growTime).ease(Ease::InCirc).delay(cloud.later ? laterCloudsDelay : 0).realTime();
    }
}

void letCloudsDrift(const Object& storm) {
    for (const Cloud& cloud : clouds) {
        moveBy(storm.child(cloud.name), Vec2(cloud.drift, 0), cloud.driftTime).ease(Ease::Linear).realTime().pingPong();
    }
}

// Takes 0.5 s, as long as clearTime, so at normal speed the storm is destroyed when its clouds
// have shrunk to nothing.
void shrinkClouds(const Object& storm) {
    for (const Cloud& cloud : clouds) scaleTo(storm.child(cloud.name), 0.f, shrinkTime).ease(Ease::InCirc).realTime();
}

Routine fireUnderStorm() {
    const Ref<Object> storm = instantiate("Powers/Storm", gamePlay().object());
    gatherClouds(*storm);
    co_await seconds(gatherTime);
    storm->child("thunder").show();
    letCloudsDrift(*storm);
    const Ref<Object> veil = lowerVeil();

    co_await inlined(fireEverySpecial());

    shrinkClouds(*storm);
    liftVeil(veil);
    co_await seconds(clearTime);
    storm->destroy();
}

}  // namespace

bool isPowerFound() { return std::ranges::any_of(grid().cells(), holdsSpecial); }

Routine TriggerAllPower(bool animation) {
    inputGate().DisableGameInput();
    if (!isPowerFound()) {
        // With nothing to fire, the input closed above still has to be given back.
        giveInputBack();
        co_await seconds(handBackDelay);
    } else {
        co_await inlined(animation ? fireUnderStorm() : fireEverySpecial());
    }
    // Its tutorial lights the hammer's button for it.
    powerBar().button(GameRewardType::Scissor).endPowerBtnAnim();
    // Without a skip there is no more to do, as each branch above has already given the input
    // back.
    if (!outcome().skipedLevelCompleteProcess) co_return;
    // The skip may have closed the input again while the storm cleared.
    giveInputBack();
    co_await seconds(handBackDelay);
}

}  // namespace puffmere
