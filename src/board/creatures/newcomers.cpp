/*
 * Decides when new creatures enter, runs their entrance, and then makes the piece in the chosen
 * cell. setUp builds the schedules from the level; the routines ask them whether an arrival is
 * due, then count it and stop hint and input before the entrance begins. Spiders and bubble fish
 * share claimLanding, while robots go through landRobots once for each edge and share one flag for
 * extra arrivals.
 */
#include "board/creatures/newcomers.h"

#include "board/creatures/entrances.h"
#include "board/creatures/hops.h"
#include "board/input_gate.h"
#include "board/matching/hint.h"
#include "board/model/grid.h"
#include "board/model/piece_factory.h"
#include "board/model/piece_lists.h"
#include "board/objectives/moves.h"
#include "board/setup/level_colours.h"
#include "board/work_lists.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

void announceArrival(ArrivalSchedule& schedule) {
    schedule.countArrival();
    hint().StopHint();
    inputGate().DisableGameInput();
}

// Null when no creature is due, or there is no place for it.
BlockManager* claimLanding(ArrivalSchedule& schedule, const PieceList& onBoard) {
    if (schedule.remaining() < 1) return nullptr;
    // The refill is asked only when the interval has not fired and none of the kind is on the
    // board.
    const bool due = schedule.intervalFires(moves().made()) || (onBoard.empty() && schedule.refillFires());
    const CellList cells = due ? landingCells() : CellList{};
    // Without a landing cell the arrival is not counted.
    if (cells.empty()) return nullptr;
    announceArrival(schedule);
    return rng().pick(cells);
}

// A balloon of the first row that has one, from the edge at which such a robot starts.
BlockManager* chooseRobotLanding(Way way) {
    CellList cells = grid().cellsWhere(std::mem_fn(&BlockManager::holdsFreeBalloon));
    if (cells.empty()) return nullptr;
    // Relies on the cells coming row by row. With free balloons in rows 2, 2 and 7, Way::Down
    // picks among the two in row 2 and Way::Up takes the one in row 7.
    const int row = (way == Way::Down ? cells.front() : cells.back())->_RowID;
    std::erase_if(cells, [row](const BlockManager* cell) { return cell->_RowID != row; });
    return rng().pick(cells);
}

}  // namespace

void Newcomers::setUp(const LevelDocument& document) {
    const CreatureSettings& creatures = document.creatures;
    topSpider = ArrivalSchedule(creatures.topSpider);
    topBubbleFish = ArrivalSchedule(creatures.topBubbleFish);
    // Appends, so both robot lists must be empty when setUp runs.
    for (const ArrivalSetup& setup : creatures.topMovingObj) topMovingObj.emplace_back(setup);
    for (const ArrivalSetup& setup : creatures.bottomMovingObj) bottomMovingObj.emplace_back(setup);
}

Routine Newcomers::letSpiderArrive() {
    BlockManager* cell = claimLanding(topSpider, pieceLists().spiderContainer);
    if (!cell) co_return;
    co_await inlined(SpiderFromTop(cell));
    pieceFactory().Generate(cell, {.kind = PieceKind::Bug, .variant = PieceVariant::Spider});
}

Routine Newcomers::letBubbleFishArrive() {
    BlockManager* cell = claimLanding(topBubbleFish, pieceLists().bubbleFishContainer);
    if (!cell) co_return;
    co_await inlined(BubbleFishFromOutSide(cell));
    pieceFactory().Generate(cell, {.kind = PieceKind::BubbleFish});
}

Routine Newcomers::letRobotsArrive() {
    addedFromAddMove = false;
    co_await inlined(landRobots(&topMovingObj, Way::Down));
    co_await inlined(landRobots(&bottomMovingObj, Way::Up));
}

bool Newcomers::isRobotDue(ArrivalSchedule& schedule) {
    if (schedule.intervalFires(moves().made())) return true;
    // A robot on the board from either edge, or an extra one already granted during this
    // letRobotsArrive, restarts the refill instead of asking it. Interval arrivals return above
    // and leave the flag alone.
    if (addedFromAddMove || !pieceLists().movingUpObjectList.empty() || !pieceLists().movingDownObjectList.empty()) {
        schedule.restartRefill();
        return false;
    }
    addedFromAddMove = schedule.refillFires();
    return addedFromAddMove;
}

Routine Newcomers::landRobots(std::vector<ArrivalSchedule>* edge, Way way) {
    // All of an edge's schedules look at the board before the first of their robots lands.
    std::vector<ArrivalSchedule*> due;
    for (ArrivalSchedule& schedule : *edge) {
        if (schedule.remaining() != 0 && isRobotDue(schedule)) due.push_back(&schedule);
    }
    // `due` points into *edge, which must not grow while these entrances run.
    for (ArrivalSchedule* schedule : due) {
        BlockManager* cell = chooseRobotLanding(way);
        // The due schedules still left are not counted as arrived.
        if (!cell) co_return;
        announceArrival(*schedule);
        const Colour colour = schedule->colour() == Colour::Any ? levelColours().randomColour() : schedule->colour();
        co_await inlined(robotFromOutSide(cell, colour, way == Way::Up));
        pieceFactory().Generate(cell, {PieceKind::Robot, colour}, {.fromTop = true, .walksUp = way == Way::Up});
        work().affectedBlockTemp.add(cell);
    }
}

}  // namespace puffmere
