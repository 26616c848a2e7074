// Chooses the clips and sounds of the two kinds of fish: the puffer fish, and the goldfish that is to be brought down.
#pragma once

#include "engine/audio/audio.h"
#include "prelude/prelude.h"

namespace engine {
class Animator;
}

namespace puffmere {

// Where a floating puffer fish stops above its cell, until its bubble bursts.
inline constexpr Vec2 bubbleFishHover{0, 0.75f};

// One set of clips serves every health, which shows in the look's stage.
class bubbleFishScript : public Component {
public:
    explicit bubbleFishScript(Animator& animator) : skeletonAnimation(animator) {}

    void hitEvent();
    void makeReadyForFly();
    void fishLand();
    void generateSmallBubble();

protected:
    void onCreate() override;

private:
    Animator& skeletonAnimation;
};

class FishAnimation : public Component {
public:
    static constexpr int songCount = 5;

    explicit FishAnimation(Animator& animator) : FishAnim(animator) {}

    // Wiggles once, and is over when the fish is at rest again.
    Routine wiggle(std::optional<int> song);
    // Keeps wiggling by itself, now and then.
    void StartAnimation();
    void StopCurrentAnimation();
    void StartVerticleMoveAnimation();
    void PlayFishHookSound() { say("Fish_hook"); }
    void CallFishLoveSound(int Id);

protected:
    // It stays still for a moment after it first appears.
    void onStart() override;

private:
    Routine StartFishAnimation();
    void say(std::string_view sound);

    Animator& FishAnim;
    audio::Voice voice_ = audio::Voice::None;
};

// The pause between two wiggles.
float drawFishPause();

}  // namespace puffmere
