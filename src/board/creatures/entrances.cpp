/*
 * Plays the arrival of a spider, a puffer fish or a robot with a temporary figure under
 * gameProcess()._Temp. Each routine places its figure off screen, starts tweens without awaiting
 * them, and keeps in step by waiting for the same constants that time the tweens. The target cell
 * is only read for its position and column and as the place for effects. The figure is destroyed
 * at the end, so the caller has to put the real piece on the board.
 */
#include "board/creatures/entrances.h"

#include "board/creatures/fish_looks.h"
#include "board/creatures/hops.h"
#include "board/creatures/spider_look.h"
#include "board/effects.h"
#include "board/game_process.h"
#include "board/model/grid.h"
#include "board/sounds.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"

namespace puffmere {
namespace {

constexpr float offScreen = 1;
constexpr float entranceDepth = -7;

constexpr float ropeTime = 2;
constexpr float spiderImpactDelay = 0.27f;
constexpr float spiderGloatTime = 1;

constexpr float fishSinkTime = 2;
constexpr float fishDropTime = 0.4f;
constexpr float fishRestTime = 0.5f;

constexpr float robotFlightTime = 1.5f;
constexpr float robotSoundLead = 0.1f;
constexpr float robotStartScale = 2;
constexpr float robotLingerTime = 0.4f;

Vec2 aboveScreen(float x) { return {x, screenOnBoard().max.y + offScreen}; }

Object& makeFigure(PieceKind kind, PieceVariant variant, Vec2 position, const TemplateArguments& arguments = {}) {
    Object& figure = instantiate(lookTemplate(kind, variant), gameProcess()._Temp, arguments);
    figure.position = {position, entranceDepth};
    return figure;
}

// Two cells from the goal, and not in its column; the board's middle when there is no such cell.
Vec2 chooseRopeEnd(const BlockManager* b) {
    // For a goal in row 4, column 4, row 4 column 2 and row 2 column 5 qualify, but row 2 column 4
    // doesn't: from there the leap would be straight down.
    const CellList around = grid().cellsWhere([b](const BlockManager* cell) {
        const int rows = std::abs(cell->_RowID - b->_RowID);
        const int columns = std::abs(cell->_ColumnID - b->_ColumnID);
        return (columns == 2 && rows < 2) || (rows == 2 && columns == 1);
    });
    return around.empty() ? Vec2(0) : decorRng().pick(around)->position();
}

Vec2 robotStart(const BlockManager* b, bool reverse) {
    if (!reverse) return aboveScreen(b->position().x);
    const Rect screen = screenOnBoard();
    // Integer division: with 9 columns, column numbers below 4 come from the left and those from 4
    // up from the right.
    const bool fromLeft = b->_ColumnID < grid().TotalColumnCount / 2;
    return {fromLeft ? screen.min.x - offScreen : screen.max.x + offScreen, screen.max.y - 2 * offScreen};
}

}  // namespace

Rect screenOnBoard() {
    const Object& board = *gameProcess().gameBoard;
    // The camera's view is in world space, so the inverse of the board's transform brings it into
    // the frame in which cells have their positions.
    return board.worldTransform().inverse().bounds(viewOf(gameProcess().gameBoard).visibleRect());
}

Routine SpiderFromTop(BlockManager* b) {
    const Vec2 ropeEnd = chooseRopeEnd(b);
    const Ref<Object> figure = makeFigure(PieceKind::Bug, PieceVariant::Spider, aboveScreen(ropeEnd.x));
    const Ref<spiderFromTopAnim> spider = figure->add<spiderFromTopAnim>(figure->get<Animator>());
    moveTo(figure, ropeEnd, ropeTime).ease(Ease::Linear);
    PlayClip("spiderEntryOnWeb");
    co_await seconds(ropeTime);

    spider->spiderReachedOnBlock();
    co_await seconds(spiderCrouchTime);
    PlayClip("onePlaceToAnother");
    // The goal is read in the frame of the figure's parent. Only the flight starts here; the
    // landing clip waits for spiderTouchDown.
    leap(*figure, b->position());
    co_await seconds(spiderTouchDown);
    spider->spiderJumpAnimations(SpiderJump::Land);
    co_await seconds(spiderImpactDelay);

    PlayClip("spiderBoardHit");
    spawnEffectAt("Effects/SpiderWebLine", b->_Block);
    co_await seconds(spiderGloatTime);
    figure->destroy();
}

Routine BubbleFishFromOutSide(BlockManager* b) {
    const Ref<Object> figure = makeFigure(PieceKind::BubbleFish, PieceVariant::None, aboveScreen(b->position().x));
    const Ref<bubbleFishScript> fish = figure->add<bubbleFishScript>(figure->get<Animator>());
    fish->makeReadyForFly();
    // Stops 0.75 above the cell, where the bubble bursts before the short drop.
    moveTo(figure, b->position() + bubbleFishHover, fishSinkTime).ease(Ease::InOutSine);
    co_await seconds(fishSinkTime);

    fish->fishLand();
    moveTo(figure, b->position(), fishDropTime).ease(Ease::InOutSine);
    PlayClip("bubbleFishBubblePop");
    // Counts from the start of the drop: 0.4 s of falling leave 0.1 s at rest before the figure
    // goes.
    co_await seconds(fishRestTime);
    figure->destroy();
}

Routine robotFromOutSide(BlockManager* b, Colour candyNo, bool reverse) {
    const Ref<Object> figure = makeFigure(PieceKind::Robot, PieceVariant::None, robotStart(b, reverse),
                                          {{"colour", number(candyNo)}, {"way", reverse ? "Up" : "Down"}});
    const Ref<Object> jets = figure->child("body/back-body");
    jets->show();
    instantiate("Effects/JetTrail", jets);
    figure->scale = Vec2(robotStartScale);
    moveTo(figure, b->position(), robotFlightTime).ease(Ease::InCubic);
    scaleTo(figure, 1.f, robotFlightTime).ease(Ease::Linear);
    // The sound is delayed by 1.5 - 0.1 = 1.4 s, so it sets in just before touchdown.
    PlayClip("robotEntry", robotFlightTime - robotSoundLead);
    co_await seconds(robotFlightTime);

    jets->hide();
    spawnEffectAt("Effects/RobotLand", b->_Block);
    // Not awaited: the routine is over at touchdown, and the figure fades for another 0.4 s and
    // then destroys itself.
    fadeTo(figure, 0, robotLingerTime).thenDestroy();
}

}  // namespace puffmere
