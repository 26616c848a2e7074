// The hand that shows a swipe or a tap, over and over and in real time. Its object's origin is the fingertip.
#pragma once

#include "tutorials/overlay/spot.h"

namespace puffmere {

class HandAnim : public Component {
public:
    // It drags from the one to the other; without a second spot it taps the first.
    void StartHandAnim(Spot block1, Spot block2 = {});
    // It stands a unit of the level's display below the spot's middle, and rises half a unit and falls back, each in
    // half a second, until it goes.
    void StartBobbing(Spot below);
    // All that it passes over, in its parent's space.
    Rect reach() const;

    bool fromAbove = false;
    bool fromLeft = false;

protected:
    void lateUpdate() override;

private:
    Routine handDragAnim();
    Vec2 tipAt(const Spot& spot) const;
    Vec2 facing() const;

    Spot block1;
    Spot block2;
    float progress_ = 0;
    Vec2 drop_{0};  // where the fingertip rests, from the spot's middle
    float rise_ = 0;
};

}  // namespace puffmere
