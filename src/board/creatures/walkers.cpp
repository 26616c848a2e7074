/*
 * Runs the turns of the frogs and the balloon eaters. Each turn closes the input, lists the cells
 * of its walkers, picks a neighbouring cell for each, and hands both cells to SwipeRock. That
 * changes the board at once and leaves the jump or bite to tweens and timers, so walkers later in
 * the list choose on a board that the earlier ones have already changed. The gaps they leave go
 * into work(), and settleBoard deals with them at the end of the turn.
 */
#include "board/creatures/walkers.h"

#include "board/creatures/creature_looks.h"
#include "board/creatures/frog_look.h"
#include "board/creatures/turns.h"
#include "board/effects.h"
#include "board/input_gate.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/model/movement.h"
#include "board/model/refill.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr float stepTime = 1;
// Less than stepTime, so the eaten piece starts to shrink before the walker has fully arrived.
constexpr float eatenAfter = 0.6f;
constexpr float smokeDelay = 1;
constexpr float frogSwell = 1.4f;
constexpr float frogRiseTime = 0.5f;
constexpr float frogBounceTime = 0.9f;
constexpr float frogLandsAfter = 0.8f;
constexpr float frogJumpSoundDelay = 0.1f;
constexpr float frogVoiceDelay = 1.2f;
constexpr std::array CatSounds{"CatSounds1", "CatSounds2", "CatSounds3"};

// By a walker's direction, which counts from 1.
constexpr std::array<CellPos, 8> steps{{{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};

// The direction must be from 1 to 8; at() throws for anything else, 0 included.
CellPos stepOf(const Piece& walker) { return steps.at(static_cast<std::size_t>(walker.values.direction - 1)); }

// The cells must be neighbours, or the step is not in the table. From row 3, column 3 to row 2,
// column 4 the step is {-1, 1}, which stands at index 5 and gives direction 6.
void setDirection(Piece& walker, CellPos from, CellPos to) {
    const CellPos step{to.row - from.row, to.column - from.column};
    walker.values.direction = static_cast<int>(std::ranges::find(steps, step) - steps.begin()) + 1;
}

CellList cellsHolding(KindSet kinds) {
    return grid().cellsWhere([kinds](const BlockManager* cell) { return cell->holds(kinds); });
}

// Null stands for a place off the board, so callers can pass on what find returns.
bool isAvailable(const BlockManager* cell, KindSet eatable) { return cell && cell->holdsFree(eatable); }

// In random order.
CellList availableAdjecents(const BlockManager* cell, KindSet eatable) {
    CellList available;
    for (const CellPos step : steps) {
        BlockManager* neighbour = grid().find(cell->pos() + step);
        if (isAvailable(neighbour, eatable)) available.push_back(neighbour);
    }
    rng().shuffle(available);
    return available;
}

// Nothing would fall into the cell that a walker has left for one of these above it.
bool needsSideFill(const BlockManager* startBlock, const BlockManager* endBlock) {
    // Only a step to a higher row can cut the gap off from what falls. After a step sideways or
    // down, the column above is as it was.
    if (endBlock->_RowID >= startBlock->_RowID) return false;
    if (endBlock->_ColumnID == startBlock->_ColumnID) {
        // The walker now sits right above the gap, and needs a playable cell over itself for
        // anything to follow it down.
        return !endBlock->_UpAdjacentBlock || !endBlock->_UpAdjacentBlock->isPlayable();
    }
    // This was a diagonal step up, so there is a row above the start and its upper neighbour is
    // taken to exist. The code of that neighbour decides whether it holds back what would fall.
    const CellCode above = startBlock->_UpAdjacentBlock->_BlockType;
    return above < CellCode::DoubleJelly || above == CellCode::Web || above == CellCode::Web2;
}

Routine startSmokeParticle(Ref<Object> balloonEater, Colour candyColor) {
    co_await seconds(smokeDelay);
    // The eater may have gone during the wait.
    if (!balloonEater) co_return;
    PlayClipOnce("balloonEaterSmokeOut");
    spawnEffectAt("Effects/BalloonEatSmoke", balloonEater, coloured(candyColor));
}

void showBite(Piece& eater, Vec2 heading, Colour colour) {
    // It is drawn with its mouth downwards.
    eater.part("turn").rotation = angleOf(heading) + 90;
    eater.play("eat");
    PlayClipOnce("balloonEat");
    // Started on its own, so the smoke does not hold up the walker's step.
    walkers().start(startSmokeParticle(eater.look(), colour));
}

void showFrogJump(Object& look) {
    scaleTo(look, frogSwell, frogRiseTime).ease(Ease::OutCirc);
    // The delay lets the swelling finish first: up until 0.5 s, then bouncing back until 1.4 s,
    // which is longer than the step itself.
    scaleTo(look, 1.f, frogBounceTime).ease(Ease::OutBounce).delay(frogRiseTime);
    s_frogAnimation& frog = look.get<s_frogAnimation>();
    frog.StartJumpAnimation();
    frog.start(frog.StartJumpOverAnimation(frogLandsAfter));
    PlayClip("catSpringSound");
    PlayClip("CatJumpSound", frogJumpSoundDelay);
    PlayClip(decorRng().pick(CatSounds), frogVoiceDelay);
    creatureLooks().start(creatureLooks().StartFaceAnimation_Frog());
}

// The board changes at once, so the next walker finds this one in its new cell.
void SwipeRock(BlockManager* startBlock, BlockManager* endBlock) {
    const Ref<Piece> walker = startBlock->release();
    const Ref<Object> look = walker->look();
    setDirection(*walker, startBlock->pos(), endBlock->pos());
    if (walker->kind == PieceKind::Frog) {
        showFrogJump(*look);
    } else {
        // The bite needs the colour of the piece ahead, so it must be shown before eatPiece
        // empties that cell.
        showBite(*walker, endBlock->position() - startBlock->position(), endBlock->_Candy->colour);
    }
    setAirborne(*look, true);
    walkers().after(stepTime, [look] {
        if (look) setAirborne(*look, false);
    });

    // The end cell has to give up its piece before it can receive the walker.
    eatPiece(endBlock, eatenAfter);
    movement().MoveObjectToPosition(walker, endBlock, stepTime);
    endBlock->receive(walker);
    if (needsSideFill(startBlock, endBlock)) AddNewCandySideFill(startBlock);
    // So that the cascade waits for what falls into the gap, before it matches it.
    work().affectedColumns.add(startBlock->_ColumnID);
    work().affectedBlockTemp.add(startBlock);
    work().affectedBlockTemp.add(endBlock);
}

void moveByDirection(const CellList& movers, KindSet eatable) {
    // The movers were listed before the first of them stepped, so a walker is not met again in the
    // cell that it has entered.
    for (BlockManager* cell : movers) {
        const CellPos step = stepOf(*cell->_Candy);
        BlockManager* ahead = grid().find(cell->pos() + step);
        if (isAvailable(ahead, eatable)) {
            SwipeRock(cell, ahead);
            continue;
        }
        CellList turns = availableAdjecents(cell, eatable);
        // A walker does not turn straight back: if the cell behind it is the only one it could
        // eat, it stays where it is. The list is shuffled, so its front is a random turn.
        turns.remove(grid().find(cell->pos() + CellPos{-step.row, -step.column}));
        if (!turns.empty()) SwipeRock(cell, turns.front());
    }
}

// The square orders cells just as the distance would, without a root: 1 row and 2 columns away
// gives 5, which beats 3 columns away with 9. With no targets the result is the largest int.
int squaredDistanceToNearest(const BlockManager* cell, const CellList& targets) {
    int nearest = std::numeric_limits<int>::max();
    for (const BlockManager* target : targets) {
        const int rows = target->_RowID - cell->_RowID;
        const int columns = target->_ColumnID - cell->_ColumnID;
        nearest = std::min(nearest, rows * rows + columns * columns);
    }
    return nearest;
}

void moveToSpecificObj(const CellList& movers, const CellList& targets, KindSet eatable) {
    for (BlockManager* cell : movers) {
        const CellList choices = availableAdjecents(cell, eatable);
        if (choices.empty()) continue;
        const auto distance = [&](const BlockManager* choice) { return squaredDistanceToNearest(choice, targets); };
        // Among equally near cells min takes the first, and since the choices are shuffled that is
        // a random one. The eater steps whenever it can, even if that takes it away from the
        // target, and unlike moveByDirection this may lead it straight back.
        SwipeRock(cell, std::ranges::min(choices, {}, distance));
    }
}

}  // namespace

void Walkers::setUp(const LevelDocument& document) { rockInterval = document.creatures.rockInterval; }

Routine Walkers::MoveRock() {
    inputGate().DisableGameInput();
    moveByDirection(cellsHolding({PieceKind::Frog}), kinds::frogEats);
    co_await nextFrame();
    co_await inlined(settleBoard());
}

Routine Walkers::MoveMonster() {
    inputGate().DisableGameInput();
    const CellList movers = cellsHolding({PieceKind::BalloonEater});
    CellList targets = cellsHolding(kinds::eatersFirstChoice);
    // The second choice counts only when the whole board has none of the first, however far away
    // that is.
    if (targets.empty()) targets = cellsHolding(kinds::eatersSecondChoice);
    if (targets.empty()) {
        moveByDirection(movers, kinds::eaterEats);
    } else {
        moveToSpecificObj(movers, targets, kinds::eaterEats);
    }
    // The steps must have played out before the board settles, or pieces would fall while the
    // eaters are still on their way.
    co_await seconds(stepTime);
    co_await inlined(settleBoard());
}

}  // namespace puffmere
