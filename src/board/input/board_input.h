// The player's touches on the board: a drag or two clicks swap, and a tap fires, turns or aims.
#pragma once

#include "board/input/selection.h"
#include "board/record.h"

namespace engine {
struct Touch;
}

namespace puffmere {

// The neighbour that a drag points to, by its longer side; an even one is horizontal. Screen y grows downwards.
BlockManager* GetSwipeDirection(Vec2 drag, const BlockManager* SwipestartBlock);

// The rules let the player swap these two. Either may be null.
bool canSwap(const BlockManager* startBlock, const BlockManager* endBlock);

class BoardInput : public Record {
public:
    // Whether the pause and power buttons may act.
    bool takesButtons() const;
    // Fits the drag threshold to the screen, once for the level.
    void CalculateMinimumSwipe();
    void ClearTappedObjects() { selection_.clear(); }
    const Selection& selection() const { return selection_; }

    void beforeMove() override { ClearTappedObjects(); }

protected:
    void onCreate() override;

private:
    void OnTouchDownEvent(const Touch& touch);
    void OnDraggingEvent(const Touch& touch);
    void OnTouchUpEvent(const Touch& touch);
    bool takesRelease(const Touch& touch);
    bool tap(BlockManager* cell);
    void swipeChecking(BlockManager* startBlock, BlockManager* endBlock);

    Vec2 minimumMove_{15};  // in pixels
    // Where the present touch began, until a swap or its release has used it up.
    BlockManager* SwipeStartObject = nullptr;
    Selection selection_;
};

inline BoardInput& boardInput() { return record<BoardInput>(); }

}  // namespace puffmere
