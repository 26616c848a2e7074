/*
 * Turns requests for a fish's behaviour into clips and sounds. The puffer fish plays clips by
 * name, and a listener for completed clips leads from one to the next. The goldfish works by
 * triggers, with a routine that times each wiggle and one voice for all its sounds.
 */
#include "board/creatures/fish_looks.h"

#include "board/effects.h"
#include "engine/render/animator.h"

namespace puffmere {
namespace {

constexpr std::string_view idle = "Idle";
constexpr std::string_view blowing = "Blowing_Bubble";
constexpr std::string_view floating = "Blowing_Bubble_Loop";
constexpr std::string_view landing = "Blowing_Bubble_Reverse";
constexpr std::string_view shooting = "Shooting_Bubble";

constexpr std::string_view wiggling = "FishAnim1";
constexpr float songLead = 0.1f;
constexpr float songDelay = 0.5f;
constexpr float stillAtFirst = 0.5f;

}  // namespace

void bubbleFishScript::onCreate() {
    // Blowing the bubble leads into the floating loop, which runs until another clip is played;
    // landing and shooting lead back to idle.
    listen(skeletonAnimation.completed, [this](const std::string& clip) {
        if (clip == blowing) {
            skeletonAnimation.play(floating);
        } else if (clip == landing || clip == shooting) {
            skeletonAnimation.play(idle);
        }
    });
}

void bubbleFishScript::hitEvent() { skeletonAnimation.play(idle); }

void bubbleFishScript::makeReadyForFly() { skeletonAnimation.play(blowing); }

void bubbleFishScript::fishLand() {
    spawnEffectAt("Effects/BubblePop", *this, {{"width", "1.7"}});
    skeletonAnimation.play(landing);
}

void bubbleFishScript::generateSmallBubble() { skeletonAnimation.play(shooting); }

float drawFishPause() { return static_cast<float>(decorRng().range(4, 9)); }

Routine FishAnimation::wiggle(std::optional<int> song) {
    FishAnim.trigger(wiggling);
    co_await seconds(songLead);
    if (song) CallFishLoveSound(*song);
    // The length is read only after the lead, once the trigger has had time to take effect.
    co_await seconds(FishAnim.length());
    // If another clip has taken over, such as that of a fall, it must not be cut short.
    if (FishAnim.current() == wiggling) StopCurrentAnimation();
}

void FishAnimation::onStart() {
    FishAnim.setEnabled(false);
    after(stillAtFirst, [this] { FishAnim.setEnabled(true); });
}

void FishAnimation::StartAnimation() { restart(StartFishAnimation(), "StartFishAnimation"); }

Routine FishAnimation::StartFishAnimation() {
    for (;;) {
        co_await seconds(drawFishPause());
        co_await inlined(wiggle(std::nullopt));
    }
}

void FishAnimation::StopCurrentAnimation() { FishAnim.trigger("StopFishAnim"); }

void FishAnimation::StartVerticleMoveAnimation() {
    say("Fish_Move");
    FishAnim.trigger("FishMoveAnim");
}

void FishAnimation::CallFishLoveSound(int Id) {
    if (!live()) return;
    // Clamped to the songs there are: 7 plays "Fish_Love4" and -1 plays "Fish_Love0".
    after(songDelay, [this, Id] { say(fmt::format("Fish_Love{}", std::clamp(Id, 0, songCount - 1))); });
}

void FishAnimation::say(std::string_view sound) {
    // A fish has one voice, so a new sound cuts off its last.
    audio::stop(voice_);
    voice_ = audio::play(sound);
}

}  // namespace puffmere
