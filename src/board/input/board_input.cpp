#include "board/input/board_input.h"

#include "board/events.h"
#include "board/game_process.h"
#include "board/help_state.h"
#include "board/input/piece_taps.h"
#include "board/input_gate.h"
#include "board/matching/swaps.h"
#include "board/model/grid.h"
#include "board/model/walls.h"
#include "board/outcome.h"
#include "board/powers/powers.h"
#include "core/game_controller.h"
#include "core/pointer_device.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "layout/orientation_detector.h"

namespace puffmere {
namespace {

// The screen on which the threshold is what it says.
constexpr Vec2 referenceScreen{320, 480};

bool takesTouches() { return inputGate().canBeSwiped() && !controller().isGamePaused; }

bool isWithinReach(const BlockManager* cell) { return !help().guide || help().guide->mayTouch(cell); }

bool aimsAtOneCell() {
    return powers().makeRainbowPower || (powers().selected() && powers().selected() != GameRewardType::Swap);
}

BlockManager* cellUnder(const Touch& touch) {
    BlockManager* cell = grid().cellAt(viewOf(gameProcess().gameBoard).screenToWorld(touch.position));
    return cell && isWithinReach(cell) ? cell : nullptr;
}

}  // namespace

BlockManager* GetSwipeDirection(Vec2 drag, const BlockManager* SwipestartBlock) {
    const BlockManager& from = *SwipestartBlock;
    if (std::abs(drag.y) > std::abs(drag.x)) return drag.y > 0 ? from._DownAdjacentBlock : from._UpAdjacentBlock;
    return drag.x < 0 ? from._LeftAdjacentBlock : from._RightAdjacentBlock;
}

bool canSwap(const BlockManager* startBlock, const BlockManager* endBlock) {
    if (!holdsSwipable(startBlock) || !holdsSwipable(endBlock)) return false;
    return std::ranges::count(startBlock->_AdjacentBlocks, endBlock) > 0 &&
           !walls().StickInbetween(startBlock, endBlock);
}

void BoardInput::onCreate() {
    listenWhileLive(Input::touchDown, [this](const Touch& touch) { OnTouchDownEvent(touch); });
    listenWhileLive(Input::touchMoved, [this](const Touch& touch) { OnDraggingEvent(touch); });
    listenWhileLive(Input::touchUp, [this](const Touch& touch) { OnTouchUpEvent(touch); });
}

bool BoardInput::takesButtons() const { return !outcome().askedOnce && help().helpTouch && !controller().isGamePaused; }

void BoardInput::CalculateMinimumSwipe() {
    const int longSide = isLandscape() ? 0 : 1;
    minimumMove_[longSide] = std::floor(Screen::size()[longSide] * minimumMove_[longSide] / referenceScreen[longSide]);
}

void BoardInput::OnTouchDownEvent(const Touch& touch) {
    SwipeStartObject = takesTouches() && !touch.onWidget ? cellUnder(touch) : nullptr;
    const bool selects = KeyboardNavigationController::isKeyBoardNavigation && !controller().isPowerInUse;
    if (SwipeStartObject && selects) selection_.AddToTappedObjects(SwipeStartObject);
}

void BoardInput::OnDraggingEvent(const Touch& touch) {
    // A finger that slips while it aims at one cell still aims.
    if (!SwipeStartObject || !takesTouches() || aimsAtOneCell()) return;
    const Vec2 drag = touch.position - touch.start;
    if (std::abs(drag.x) <= minimumMove_.x && std::abs(drag.y) <= minimumMove_.y) return;
    BlockManager* startBlock = std::exchange(SwipeStartObject, nullptr);
    swipeChecking(startBlock, GetSwipeDirection(drag, startBlock));
}

void BoardInput::OnTouchUpEvent(const Touch& touch) {
    if (!std::exchange(SwipeStartObject, nullptr)) return;
    // Only a tap that the board takes keeps its cell selected, as the first half of a swap by clicks. Any other
    // release leaves nothing of the touch behind, least of all where a lesson refused it: the next click on that
    // piece would only let it go.
    if (!takesRelease(touch)) ClearTappedObjects();
}

// Whether the release was a tap that the board took.
bool BoardInput::takesRelease(const Touch& touch) {
    if (!takesTouches()) return false;
    BlockManager* cell = cellUnder(touch);
    if (powers().makeRainbowPower) {
        powers().placeRainbow(cell);
        return false;
    }
    if (powers().selected()) {
        powers().aimAt(cell);
        return false;
    }
    // The second click of a pair swaps, whatever a tap on that piece would do, but for the tap that a lesson asks for.
    if (cell && help().guide && help().guide->asksTapOn(cell)) {
        selection_.clear();
        selection_.AddToTappedObjects(cell);
    }
    if (const auto pair = selection_.pair()) {
        swipeChecking(pair->first, pair->second);
        return false;
    }
    return cell && tap(cell);
}

bool BoardInput::tap(BlockManager* cell) {
    const bool takes = !help().guide || help().guide->mayTap(cell);
    if (takes) selection_.ChangeColorOfTappedObjects();
    boardEvents().cellTapping.raise(cell);
    if (takes) start(triggerThis(cell));
    boardEvents().cellTapped.raise(cell);
    return takes;
}

void BoardInput::swipeChecking(BlockManager* startBlock, BlockManager* endBlock) {
    ClearTappedObjects();
    if (powers().selected() || powers().makeRainbowPower || !canSwap(startBlock, endBlock) || !isWithinReach(endBlock))
        return;
    swaps().start(swaps().SwipeThisCandys(startBlock, endBlock));
}

}  // namespace puffmere
