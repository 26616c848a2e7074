// Chooses a frog's clips.
#pragma once

#include "prelude/prelude.h"

namespace engine {
class Animator;
}

namespace puffmere {

class s_frogAnimation : public Component {
public:
    explicit s_frogAnimation(Animator& animator) : FrogAnim(animator) {}

    void StartJumpAnimation();
    Routine StartJumpOverAnimation(float delay);
    void StartFaceAnimation();
    // A hop on the spot.
    void StartJumpContinueAnimation();

    bool JumpAnimationRunning = false;

private:
    Animator& FrogAnim;
};

}  // namespace puffmere
