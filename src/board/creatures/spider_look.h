// Chooses a spider's clips, on the board and on its way down to it.
#pragma once

#include "prelude/prelude.h"

namespace engine {
class Animator;
}

namespace puffmere {

enum class SpiderJump { Laugh = 1, Land = 2, TakeOff = 3 };

// From the start of the take-off to the leap, and from there to the start of the landing.
inline constexpr float spiderCrouchTime = 0.37f;
inline constexpr float spiderTouchDown = 0.8f;

class spiderScript : public Component {
public:
    explicit spiderScript(Animator& animator) : skeletonAnimation(animator) {}

    void spiderHitAnim();
    void resetSpiderHealth();
    void spiderJumpAnimations(SpiderJump id);

protected:
    void onCreate() override;

private:
    void followUp(std::string_view completed);

    Animator& skeletonAnimation;
    bool spiderInjured = false;
    int loopsForEye = 0;  // it looks about when its count of finished clips is this
    int loopCount = 1;
};

class spiderFromTopAnim : public Component {
public:
    explicit spiderFromTopAnim(Animator& animator) : skeletonAnimation(animator) {}

    // It lets go of its rope.
    void spiderReachedOnBlock();
    void spiderJumpAnimations(SpiderJump id);

protected:
    void onCreate() override;

private:
    Animator& skeletonAnimation;
};

}  // namespace puffmere
