// The robots' steps.
#include "board/creatures/robots.h"
#include "board/model/cascade.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/model/movement.h"
#include "board/model/piece_lists.h"
#include "board/model/teleports.h"
#include "board/model/walls.h"
#include "board/setup/cell_fixtures.h"
#include "board/sounds.h"

namespace puffmere {
namespace {

constexpr CodeSet robotWay = CodeSet::range(CellCode::OpenGap, CellCode::JamSource) | codes::playable;
constexpr int cellsToLaugh = 3;
constexpr float stepLift = 0.1f;
// Later than the end of either gait: 0.5 + 0.3 = 0.8 downwards, 0.3 + 0.4 = 0.7 upwards.
constexpr float snapAfter = 0.9f;
constexpr float settleAfter = 0.5f;
constexpr float laughDelay = 0.2f;

struct Gait {
    float delay;
    float time;
};
constexpr Gait downwards{0.5f, 0.3f};
constexpr Gait upwards{0.3f, 0.4f};

// What the robots of one turn have done so far.
struct Turn {
    PieceList doneMovingObj;  // with the pieces that made way for them
    PieceList robotsToLaugh;
    bool lightsOnSoundPlayed = false;
    bool movedNormal = false;
};

BlockManager* ahead(const BlockManager* cell, Way way) {
    return way == Way::Down ? cell->_DownAdjacentBlock : cell->_UpAdjacentBlock;
}

bool hasSaucer(const BlockManager* cell) { return static_cast<bool>(cell->_Block->find(fixtureNames::robotSaucer)); }

bool isTeleportEnd(BlockManager* cell) { return cell && teleports().partnerOf(cell); }

bool canReplacedByMovingObjForTeleport(const BlockManager* b) {
    return b && b->isPlayable() && b->_Candy && !b->holds(kinds::refusesRobots);
}

// Looks ahead for the nearest piece that the robot can trade places with, and skips cells that are
// empty, refuse robots or lie in PlusPowerBlocks. The end of the board, a code outside robotWay, a
// wall between two cells or a stopping piece ends the search with null. With an empty cell next
// and a plain balloon after it, the second round returns the balloon's cell, so the robot moves
// two cells at once.
BlockManager* getBlockToReplaceMovingObj(BlockManager* movingObject, Way direction) {
    for (BlockManager* from = movingObject;;) {
        BlockManager* next = ahead(from, direction);
        if (!next || !robotWay.contains(next->_BlockType)) return nullptr;
        if (walls().StickInbetween(from, next) || next->holds(kinds::stopsRobots)) return nullptr;
        if (next->_Candy && !next->holds(kinds::refusesRobots) && !cellGroups().PlusPowerBlocks.contains(next)) {
            return next;
        }
        from = next;
    }
}

// The robots of one way, each group with its leader first.
struct Marchers {
    CellList free;
    CellList inTeleports;
    CellList queuing;  // right behind one of those
};

Marchers lineUp(Way way) {
    Marchers marchers;
    CellList onTeleportEnds;
    for (BlockManager* cell : lowestFirst(PieceKind::Robot)) {
        if (wayOfRobot(cell) != way) continue;
        BlockManager* next = ahead(cell, way);
        // A robot queues when the teleport end ahead of it holds one going the same way, which has
        // to move first.
        const bool queues = isTeleportEnd(next) && wayOfRobot(next) == way;
        (isTeleportEnd(cell) ? onTeleportEnds : queues ? marchers.queuing : marchers.free).push_back(cell);
    }
    for (const TeleportRoute& chain : teleports().chains()) {
        for (BlockManager* cell : chain.path) {
            if (onTeleportEnds.contains(cell)) marchers.inTeleports.add(cell);
        }
    }
    // lowestFirst already puts the leader first for free robots walking down; those walking up are
    // turned round so that the highest goes first. The teleport group comes in the order of the
    // chains' paths and is turned for Way::Down instead.
    std::ranges::reverse(way == Way::Down ? marchers.inTeleports : marchers.free);
    return marchers;
}

// Queuing robots of both ways come last, when those in the teleports have had their turn.
CellList marchingOrder() {
    const Marchers down = lineUp(Way::Down);
    const Marchers up = lineUp(Way::Up);
    CellList order;
    for (const CellList* group :
         {&down.free, &down.inTeleports, &up.free, &up.inTeleports, &down.queuing, &up.queuing}) {
        order.addAll(*group);
    }
    return order;
}

bool nearsSaucer(const BlockManager* cell, Way way) {
    // The starting cell counts too, so it looks at that one and at most two more.
    for (int looked = 0; cell && looked < cellsToLaugh; ++looked, cell = ahead(cell, way)) {
        if (hasSaucer(cell)) return true;
    }
    return false;
}

// By then the board may have settled, and the cell's piece be on its way in.
Routine setRobotPosition(BlockManager* b) {
    co_await seconds(snapAfter);
    if (b->_Candy && !hasTween(b->_Candy, Piece::travel)) b->_Candy->object().setXY(b->position());
}

void step(BlockManager* startBlock, BlockManager* endBlock, Way way, Turn& turn) {
    const Ref<Piece> robot = startBlock->_Candy;
    if (nearsSaucer(endBlock, way)) turn.robotsToLaugh.add(robot);
    robot->object().position.z -= stepLift;
    robot->play("move");

    const Gait gait = way == Way::Down ? downwards : upwards;
    // Both movements are set up before tradePieces, because afterwards endBlock holds the robot
    // and the second line would move the wrong piece.
    movement().SetObjectInBlock(robot, endBlock, gait.time, gait.delay);
    movement().SetObjectInBlock(endBlock->_Candy, startBlock, gait.time, gait.delay);
    robots().start(setRobotPosition(startBlock));
    robots().start(setRobotPosition(endBlock));
    tradePieces(startBlock, endBlock);
    turn.movedNormal = true;

    if (!hasSaucer(endBlock)) return;
    lightSaucer(endBlock, true);
    // exchange returns the old value, so the first saucer reached in a turn makes the sounds and
    // later ones stay silent.
    if (std::exchange(turn.lightsOnSoundPlayed, true)) return;
    PlayClip("UFOLightOn");
    PlayClip("UFORaysOn");
}

}  // namespace

std::optional<Way> wayOfRobot(const BlockManager* cell) {
    if (!cell || !cell->holds(PieceKind::Robot)) return std::nullopt;
    // The list decides: a robot missing from movingUpObjectList counts as walking down.
    return pieceLists().movingUpObjectList.contains(cell->_Candy) ? Way::Up : Way::Down;
}

Routine Robots::MoveMovingObject() {
    Turn turn;
    for (BlockManager* b : marchingOrder()) {
        // The order was fixed before anyone moved, and trades change what the cells hold. So the
        // cell is asked again, and a piece that has already moved or made way this turn is passed
        // over.
        const std::optional<Way> way = wayOfRobot(b);
        if (!way || turn.doneMovingObj.contains(b->_Candy)) continue;
        BlockManager* farEnd = acrossTeleport(b, *way);
        const bool movingObjThroughTeleport = canReplacedByMovingObjForTeleport(farEnd);
        BlockManager* endBlock = movingObjThroughTeleport ? farEnd : getBlockToReplaceMovingObj(b, *way);
        if (!endBlock) continue;

        // Noted before the trade, while each cell still holds its own piece.
        turn.doneMovingObj.add(b->_Candy);
        turn.doneMovingObj.add(endBlock->_Candy);
        if (movingObjThroughTeleport) {
            // Awaited, so the next robot waits until this one is through, whereas plain steps
            // overlap.
            co_await inlined(tradeThroughTeleport(b, endBlock, *way));
        } else {
            step(b, endBlock, *way, turn);
        }
    }
    if (turn.doneMovingObj.empty()) co_return;

    co_await seconds(settleAfter);
    for (const Ref<Piece>& robot : turn.robotsToLaugh) {
        // The piece may have changed its kind during the wait.
        if (robot->kind == PieceKind::Robot) robot->play("laugh");
    }
    if (!turn.robotsToLaugh.empty()) PlayClip("robotLaugh", laughDelay);
    if (turn.movedNormal) PlayClip("robotMove");
    co_await inlined(settleBoard());
}

}  // namespace puffmere
