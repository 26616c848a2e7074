#include "board/powers/trigger.h"

#include "app/core/touch_gate.h"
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
#include "engine/render/animator.h"

namespace puffmere {

namespace {

constexpr float firingGap = 0.2f;
constexpr float gatherTime = 1;
constexpr float clearTime = 0.5f;

bool holdsSpecial(const BlockManager* cell) { return cell->holds(kinds::triggered); }

void giveInputBack() {
    inputGate().EnableGameInput();
    touchGate().EnableTouch();
}

Routine fireEverySpecial() {
    do {
        const CellList Blocks = grid().cellsWhere(holdsSpecial);
        for (const BlockManager* cell : Blocks) work().affectedColumns.add(cell->_ColumnID);
        matchedCells().addToMatchedBlock(Blocks, false);
        co_await matchedCells().UpdateMatchBlocks(0, firingGap);
        co_await cascade().CheckAllAffectedColumns(true, false);
    } while (!outcome().skipedLevelCompleteProcess && isPowerFound());
    giveInputBack();
}

Routine fireUnderStorm() {
    const Ref<Object> storm = instantiate("Powers/Storm", gamePlay().object());
    co_await seconds(gatherTime);
    storm->child("thunder").show();
    const Ref<Object> veil = lowerVeil();

    co_await inlined(fireEverySpecial());

    storm->get<Animator>().play("leave");
    liftVeil(veil);
    co_await seconds(clearTime);
    storm->destroy();
}

}  // namespace

bool isPowerFound() { return std::ranges::any_of(grid().cells(), holdsSpecial); }

Routine TriggerAllPower(bool animation) {
    inputGate().DisableGameInput();
    if (isPowerFound()) {
        co_await inlined(animation ? fireUnderStorm() : fireEverySpecial());
    } else {
        giveInputBack();
    }
    // Its tutorial lights the hammer's button for it.
    powerBar().button(GameRewardType::Scissor).endPowerBtnAnim();
}

}  // namespace puffmere
