// The saucers that wait for the robots, and a robot's escape in one.
#include "board/creatures/entrances.h"
#include "board/creatures/robots.h"
#include "board/effects.h"
#include "board/flow/end_of_move.h"
#include "board/game_process.h"
#include "board/model/cascade.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/model/piece_lists.h"
#include "board/model/piece_pool.h"
#include "board/outcome.h"
#include "board/setup/cell_fixtures.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "core/sound_switches.h"
#include "engine/render/animator.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr float laughInterval = 5;
constexpr float laughDelay = 0.2f;
constexpr float secondLaughDelay = 1;

// The escape, in seconds from its start.
constexpr float boarded = 0.5f;
constexpr float gloating = 1;
constexpr float leaving = 2.5f;
constexpr float gone = 3;

constexpr float approachTime = 0.75f;
constexpr float gloatingScale = 3;
constexpr float leavingScale = 4;
constexpr float saucerDepth = -9;
constexpr float offScreen = 2;

Ref<Object> saucerOf(const BlockManager* cell) { return cell->_Block->find(fixtureNames::robotSaucer); }

// Searches column by column, the Way::Down end before the Way::Up end, and returns the first
// match. The robot must be heading for that very end, a saucer must stand there, and no teleport
// may lead on, since such a robot still has some way to go.
BlockManager* firstToEscape() {
    for (int column = 0; column < grid().TotalColumnCount; ++column) {
        for (const Way way : {Way::Down, Way::Up}) {
            BlockManager* cell = endOfColumn(column, way);
            if (wayOfRobot(cell) == way && saucerOf(cell) && !acrossTeleport(cell, way)) return cell;
        }
    }
    return nullptr;
}

void swallowRobot(const BlockManager* cell) {
    const Ref<Object> saucer = saucerOf(cell);
    lightSaucer(cell, false);
    spawnEffectAt("Effects/Sparkle", saucer, {{"tint", "#9df05a"}});
    // Ends any earlier movement, which would otherwise pull against the new one.
    cell->_Candy->stopMoving();
    moveYTo(cell->_Candy, cell->position().y + saucer->position.y, boarded).ease(Ease::InSine);
    scaleTo(cell->_Candy, 0.f, boarded).ease(Ease::InBack);
    PlayClip("robotGoingInUFO");
}

// Hidden, where the cell's saucer stands.
Object& makeFlyingSaucer(const BlockManager* cell) {
    // Reads colour and way from the robot, so it must run while the cell still holds it.
    Object& saucer =
        instantiate("Creatures/FlyingSaucer", gameProcess()._Temp,
                    {{"colour", number(cell->_Candy->colour)}, {"way", wayOfRobot(cell) == Way::Up ? "Up" : "Down"}});
    saucer.position = {cell->position() + Vec2(saucerOf(cell)->position), saucerDepth};
    saucer.hide();
    return saucer;
}

// It comes to the middle of the board to gloat, and leaves by one of the screen's top corners.
void flySaucer(Object& saucer) {
    saucer.show();
    instantiate("Effects/JetTrail", saucer);
    moveTo(saucer, Vec2(0), approachTime).ease(Ease::InOutSine);
    scaleTo(saucer, gloatingScale, approachTime).ease(Ease::Linear);

    const Rect screen = screenOnBoard();
    const Vec2 away{decorRng().chance(0.5f) ? screen.min.x - offScreen : screen.max.x + offScreen,
                    screen.max.y + offScreen};
    // flySaucer starts at 0.5, so the delay is 2.5 - 0.5 = 2, and the flight of 3 - 2.5 = 0.5 ends
    // at 3. The approach is over at 0.5 + 0.75 = 1.25, well before the saucer leaves.
    moveTo(saucer, away, gone - leaving).ease(Ease::InSine).delay(leaving - boarded);
    scaleTo(saucer, leavingScale, gone - leaving).ease(Ease::Linear).delay(leaving - boarded).thenDestroy();
}

// Empties the cell, then takes the robot out of the lists before the pool gets it back, so that
// they do not keep a recycled piece. The column is noted for the settling that follows.
void takeRobotAway(BlockManager* cell) {
    const Ref<Piece> robot = cell->release();
    pieceLists().forget(robot);
    piecePool().RecycleThisCandy(robot);
    work().affectedColumns.add(cell->_ColumnID);
    // Only shrunk, so saucerOf still finds it.
    saucerOf(cell)->scale = Vec2(0);
    PlayClip("UFOCenter", 0.1f);
    PlayClip("UFOGoing", 0.3f);
}

void gloat(const Object& flyingSaucer) {
    flyingSaucer.get<Animator>("robot").trigger("longLaugh");
    // The escaped robot has left its cell by now, so this reaches the others on the board.
    for (const BlockManager* cell : grid().cells()) {
        if (wayOfRobot(cell)) cell->_Candy->play("longLaugh");
    }
    PlayClip("robotLaugh", laughDelay);
    PlayClip("robotLaugh", secondLaughDelay);
}

// Says whether any robot laughed.
bool tendSaucers(const CellList& cells, Way way) {
    bool laughed = false;
    for (const BlockManager* cell : cells) {
        // A cell with no robot, or with one that walks the other way, goes dark.
        if (wayOfRobot(cell) == way) {
            cell->_Candy->play("laugh");
            laughed = true;
        } else {
            lightSaucer(cell, false);
        }
    }
    return laughed;
}

}  // namespace

void lightSaucer(const BlockManager* cell, bool lit) {
    const Ref<Object> saucer = saucerOf(cell);
    // Nothing happens if the light is already as wanted; otherwise robotLaughProcess would restart
    // the idle clip every 5 seconds.
    if (!saucer || saucer->child("light").activeSelf() == lit) return;
    saucer->child("light").setActive(lit);
    saucer->get<Animator>().play(lit ? "alert" : "idle");
}

void Robots::onBoardBuilt() {
    if (level().creatures.isMovingObjectLevel) start(robotLaughProcess());
}

Routine Robots::robotLaughProcess() {
    for (;;) {
        // Both calls stand apart from the test below, because || would skip the second and leave
        // its saucers untended whenever the first had a laugh.
        const bool below = tendSaucers(cellGroups().blocksWithSaucerBottom, Way::Down);
        const bool above = tendSaucers(cellGroups().blocksWithSaucerTop, Way::Up);
        if ((below || above) && !outcome().decided()) PlayClip("robotLaugh", laughDelay);
        co_await seconds(laughInterval);
    }
}

// The flying saucer is built first, then the robot shrinks in its cell, and only after that is it
// released and the saucer shown. The waits of 0.5, 0.5 and 2 seconds add up to `gone`.
Routine Robots::checkForMovingObject() {
    // The move that has met the last objective has also beaten the robots to it.
    BlockManager* cell = outcome().gameComplete ? nullptr : firstToEscape();
    if (!cell) co_return;

    const Ref<Object> flyingSaucer = makeFlyingSaucer(cell);
    swallowRobot(cell);
    co_await seconds(boarded);
    takeRobotAway(cell);
    flySaucer(*flyingSaucer);
    co_await seconds(gloating - boarded);
    gloat(*flyingSaucer);
    co_await seconds(gone - gloating);

    co_await inlined(settleBoard());
    // Settling can still meet the last objective, so gameComplete is read afresh here.
    if (!outcome().gameComplete) sounds().stopBackgroundMusic();
    endOfMove().lose(LevelFailedCase::RobotEscaped);
}

}  // namespace puffmere
