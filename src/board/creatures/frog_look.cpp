/*
 * Triggers a frog's clips and marks it as busy from the start of a jump until its end, so that the
 * idle loop in CreatureLooks passes it over.
 */
#include "board/creatures/frog_look.h"

#include "engine/render/animator.h"

namespace puffmere {
namespace {

constexpr float jumpOverTime = 0.5f;

}  // namespace

void s_frogAnimation::StartJumpAnimation() {
    JumpAnimationRunning = true;
    FrogAnim.trigger("Frog_Jump1");
}

Routine s_frogAnimation::StartJumpOverAnimation(float delay) {
    co_await seconds(delay);
    FrogAnim.trigger("Frog_JumpOver");
    co_await seconds(jumpOverTime);
    // Without this the idle loop would skip the frog for good.
    JumpAnimationRunning = false;
}

void s_frogAnimation::StartFaceAnimation() { FrogAnim.trigger("FaceAnimation"); }

void s_frogAnimation::StartJumpContinueAnimation() { FrogAnim.trigger("Frog_continueJump"); }

}  // namespace puffmere
