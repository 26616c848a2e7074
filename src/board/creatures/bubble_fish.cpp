/*
 * Runs the fish's turn from the count to the bubbles. beforeMove notes which fish stand on bare
 * cells, and MoveBubbleFish later counts the move for those alone, plans hops for the due ones and
 * starts one SwipeBubbleFish per hop. Each of these lands its fish and fires GenerateBubbleObject
 * at the extra cells, then at its own. The flights run side by side, and the board settles after a
 * fixed time, not when they report back.
 */
#include "board/creatures/bubble_fish.h"

#include "board/creatures/fish_looks.h"
#include "board/creatures/hops.h"
#include "board/creatures/turns.h"
#include "board/effects.h"
#include "board/game_process.h"
#include "board/input_gate.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/model/piece_lists.h"
#include "board/objectives/score.h"
#include "board/sounds.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr std::size_t bubbleObjectsToGenerate = 2;
constexpr HopPolicy policy{.extraCells = bubbleObjectsToGenerate};
constexpr int bubbleLayers = 2;
constexpr int jumpScore = 250;

constexpr float blowTime = 0.75f;
constexpr float floatTime = 1;
constexpr float eatenAfter = 1.55f;
constexpr float dropTime = 0.2f;
constexpr float aimTime = 0.75f;
constexpr float shotInterval = 0.3f;
constexpr float shotTime = 1;
constexpr float ownBubbleTime = 0.3f;
// Counted from take-off. A fish fires at 0.75 + 1 + 0.75 = 2.5 s and again at 2.8 s, and those
// bubbles land at 3.5 s and 3.8 s; its own starts at 3.1 s and lands at 3.4 s.
constexpr float settleAfter = 3.7f;
constexpr Vec3 muzzle{0, -0.1f, -2};

void coverWithBubble(BlockManager* cell, int layer) {
    // The last bubble lands when the board has begun to settle, so its balloon may have burst by now.
    if (!cell->_Candy || !cell->isPlayable()) return;
    // Saved before setCode, so the cell's earlier type is still known once it carries a layer
    // code.
    cell->formarBlockType = cell->_BlockType;
    cell->layerKind = LayerKind::Bubble;
    cell->setCode(layer == 1 ? CellCode::Layer1 : CellCode::Layer2);
    pieceLists().colorBlastContainer.remove(cell->_Candy);
}

}  // namespace

void BubbleFish::beforeMove() {
    readyBubbleFish.clear();
    for (const BlockManager* cell : grid().cells()) {
        if (cell->holds(PieceKind::BubbleFish) && cell->_BlockType == CellCode::Plain) {
            readyBubbleFish.push_back(cell->_Candy);
        }
    }
}

Routine BubbleFish::MoveBubbleFish() {
    // The counter goes up inside the last condition, so a fish that is not in readyBubbleFish
    // keeps its count.
    const CellList due = grid().cellsWhere([this](const BlockManager* cell) {
        return cell->holds(PieceKind::BubbleFish) && readyBubbleFish.contains(cell->_Candy) &&
               isDue(level().creatures.bubbleFishInterval, ++cell->_Candy->values.counter);
    });
    const auto hops = planHops(due, landingCells(), policy);
    // Without a plan, input stays as it was. An empty plan still goes on to settle the board, just
    // without the wait.
    if (!hops) co_return;

    inputGate().DisableGameInput();
    for (const Hop& hop : *hops) start(SwipeBubbleFish(hop));
    if (!hops->empty()) co_await seconds(settleAfter);
    co_await inlined(settleBoard());
}

Routine BubbleFish::SwipeBubbleFish(Hop hop) {
    score().AddScore(jumpScore, hop.startBlock->worldPosition());
    // The fish is reached through its old cell, so this comes before takeLandingCell.
    ++hop.startBlock->_Candy->values.moveCounter;
    const Ref<Object> look = takeLandingCell(hop, eatenAfter);
    look->get<bubbleFishScript>().makeReadyForFly();
    PlayClip("bubbleFishBlowingBubble");
    co_await seconds(blowTime);

    // The left cell is refilled even when the look has gone during the wait; the steps after it
    // need the look.
    refillLeftCell(hop.startBlock);
    if (look) moveTo(look, bubbleFishHover, floatTime).ease(Ease::InOutSine);
    co_await seconds(floatTime);

    if (!look) co_return;
    moveTo(look, Vec2(0), dropTime).ease(Ease::InOutSine).then(look.get(), [look] { setAirborne(*look, false); });
    look->get<bubbleFishScript>().fishLand();
    PlayClip("bubbleFishBubblePop");
    co_await seconds(aimTime);

    for (BlockManager* cell : hop.extraCells) {
        start(GenerateBubbleObject(cell, bubbleLayers, look, false));
        co_await seconds(shotInterval);
    }
    start(GenerateBubbleObject(hop.endBlock, bubbleLayers, look, true));
}

Routine BubbleFish::GenerateBubbleObject(BlockManager* b, int layer, Ref<Object> bubbleFishObj, bool isLast) {
    // A cell that another fish's bubble has covered meanwhile is of kind Bubble and gets no second
    // one.
    if (!bubbleFishObj || b->layerKind != LayerKind::Balloons) co_return;
    const Ref<Object> bubble = instantiate("Prefabs/GamePlay/particleBubble", gameProcess()._Temp);
    bubble->setWorldPosition(bubbleFishObj->worldPosition() + muzzle);
    bubbleFishObj->get<bubbleFishScript>().generateSmallBubble();
    PlayClip("bubbleFishBubbleAttack");

    const float time = isLast ? ownBubbleTime : shotTime;
    scaleTo(bubble, 1.f, time).ease(Ease::InQuad);
    moveTo(bubble, b->position(), time).ease(Ease::InQuad);
    co_await seconds(time);

    bubble->destroy();
    spawnEffectAt("Effects/BubblePop", b->_Block);
    PlayClip("bubbleFishLayerMake");
    coverWithBubble(b, layer);
}

}  // namespace puffmere
