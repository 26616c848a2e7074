/*
 * Moves the spiders that are due: it counts the move or takes a scripted hop, plans the landings,
 * and runs the hops side by side while MoveSpider waits and then settles the board. SwipeBug winds
 * up, sets off what the spider leaves behind, leaps and lands. spiderLaugh is shared by the whole
 * turn: one spider that sets it makes all the hoppers laugh and lengthens the wait.
 */
#include "board/creatures/spiders.h"

#include "board/creatures/hops.h"
#include "board/creatures/spider_look.h"
#include "board/creatures/turns.h"
#include "board/hazards/surprises.h"
#include "board/hazards/webs.h"
#include "board/help_state.h"
#include "board/input_gate.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/objectives/score.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr HopPolicy policy{.avoidsLowerRight = true};
constexpr int hopsPerLaugh = 4;
constexpr int hopScore = 500;
constexpr float laughTime = 1.5f;
constexpr float settleAfterLaugh = 2.5f;
constexpr float settleAfter = 1.4f;

bool holdsSpider(const BlockManager* cell) {
    return cell && cell->holds(PieceKind::Bug) && cell->_Candy->variant == PieceVariant::Spider;
}

// The top left of the square web that is thrown at this cell, kept on the board.
BlockManager* squareWebCorner(const BlockManager* target) {
    // The web is two by two, so its corner stays one short of the last row and column. With 9
    // rows, a target in row 8 gives min(8, 7) = 7, and the web covers rows 7 and 8.
    const int row = std::max(0, std::min(target->_RowID, grid().TotalRowCount - 2));
    const int column = std::max(0, std::min(target->_ColumnID, grid().TotalColumnCount - 2));
    BlockManager* corner = grid().find(row, column);
    return corner ? corner : grid().find(target->_RowID, target->_ColumnID);
}

}  // namespace

CellList Spiders::countMove() {
    const int interval = level().creatures.spiderInterval;
    CellList due;
    for (BlockManager* cell : grid().cellsWhere(holdsSpider)) {
        const int count = ++cell->_Candy->values.counter;
        if (!isDue(interval, count)) continue;
        due.push_back(cell);
        // With an interval of 3, a count of 12 is hop number 4.
        if (isDue(hopsPerLaugh, count / interval)) spiderLaugh = true;
    }
    return due;
}

Routine Spiders::MoveSpider() {
    // Taken out at once, so a script serves for one call even if no spider stands at its start. A
    // scripted turn does not run countMove, so the counters stand still.
    const std::optional<ScriptedHop> script = std::exchange(scriptedHop, std::nullopt);
    const bool scripted = script && holdsSpider(grid().find(script->from));
    spiderLaugh |= scripted;
    const auto hops = scripted ? planHops({grid().at(script->from)}, {grid().at(script->to)}, policy)
                               : planHops(countMove(), landingCells(), policy);
    if (!hops) co_return;

    inputGate().DisableGameInput();
    for (const Hop& hop : *hops) start(SwipeBug(hop, scripted));
    // Landings begin at 0.37 + 0.8 = 1.17 or, after a laugh, at 1.5 + 0.8 = 2.3, each ahead of its
    // wait here.
    co_await seconds(spiderLaugh ? settleAfterLaugh : settleAfter);
    co_await inlined(settleBoard());
}

Routine Spiders::SwipeBug(Hop hop, bool scripted) {
    // Read before the first wait, as the flag is cleared after it.
    const float windUp = spiderLaugh ? laughTime : spiderCrouchTime;
    const Ref<Piece> spider = hop.startBlock->_Candy;
    const Ref<Object> look = takeLandingCell(hop, windUp + spiderTouchDown);
    look->get<spiderScript>().spiderJumpAnimations(spiderLaugh ? SpiderJump::Laugh : SpiderJump::TakeOff);
    co_await seconds(windUp);

    spiderLaugh = false;
    if (scripted) {
        help().teachingSpider = false;
        fillCell(hop.startBlock);
        spiderGenerations(squareWebCorner(hop.endBlock), SpiderSurprise::Square);
    } else {
        surprises().generateAsPerPro(hop.startBlock, SurpriseSource::Spider);
    }
    score().AddScore(hopScore, hop.startBlock->worldPosition());
    // The look may have gone during the wind-up; the score is given all the same, but there is no
    // leap.
    if (!look) co_return;
    ++spider->values.moveCounter;
    leap(*look, Vec2(0));

    co_await seconds(spiderTouchDown);
    if (look) look->get<spiderScript>().spiderJumpAnimations(SpiderJump::Land);
    co_await seconds(leapTime - spiderTouchDown);
    if (look) setAirborne(*look, false);
}

}  // namespace puffmere
