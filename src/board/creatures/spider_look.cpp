/*
 * Plays a spider's clips and chains them as they complete. The caller of spiderScript asks for a
 * laugh, a take-off or a landing; followUp then leads from the laugh to the take-off, and from
 * landing, hit or looking about back to rest. The spiderInjured flag picks the healthy or the
 * injured set. spiderFromTopAnim serves the entrance with a shorter chain of its own.
 */
#include "board/creatures/spider_look.h"

#include "engine/audio/audio.h"
#include "engine/render/animator.h"

namespace puffmere {
namespace {

// The clips of a healthy spider, and of a dizzy one.
struct SpiderClips {
    std::string_view rest;
    std::string_view laugh;
    std::string_view takeOff;
    std::string_view land;
};
constexpr SpiderClips healthy{"Idol Spider", "Spider laugh", "jump_up", "jump_Reverse"};
constexpr SpiderClips injured{"Dizziness_Loop", "Spider laugh Injured", "jump_up_injured", "jump_Reverse_injured"};
constexpr std::string_view lookAbout = "Eyes Movemant Spider";
constexpr std::string_view hit = "Spider Hit";

void laugh(Animator& animator, const SpiderClips& clips) {
    animator.play(clips.laugh);
    audio::play("spiderLaugh1");
}

}  // namespace

void spiderScript::onCreate() {
    loopsForEye = decorRng().range(1, 10);
    listen(skeletonAnimation.completed, [this](const std::string& clip) { followUp(clip); });
}

void spiderScript::spiderHitAnim() {
    // Set before the hit clip ends, so that followUp goes on from it to the dizzy rest clip.
    spiderInjured = true;
    skeletonAnimation.play(hit);
    audio::play("spiderHit");
}

void spiderScript::resetSpiderHealth() {
    spiderInjured = false;
    skeletonAnimation.play(healthy.rest);
}

void spiderScript::spiderJumpAnimations(SpiderJump id) {
    const SpiderClips& clips = spiderInjured ? injured : healthy;
    if (id == SpiderJump::Laugh) return laugh(skeletonAnimation, clips);
    skeletonAnimation.play(id == SpiderJump::Land ? clips.land : clips.takeOff);
}

void spiderScript::followUp(std::string_view completed) {
    const SpiderClips& clips = spiderInjured ? injured : healthy;
    ++loopCount;
    if (completed == healthy.rest && loopCount == loopsForEye) {
        loopsForEye = decorRng().range(4, 14);
        skeletonAnimation.play(lookAbout);
    } else if (completed == lookAbout || completed == hit || completed == clips.land) {
        skeletonAnimation.play(clips.rest);
    } else if (completed == clips.laugh) {
        // A laugh runs on into the take-off by itself, so whoever asks for Laugh need not ask for
        // TakeOff as well.
        skeletonAnimation.play(clips.takeOff);
    } else if (completed == clips.takeOff) {
        // The sound comes at the end of the take-off; the landing clip has to be asked for from
        // outside.
        audio::play("onePlaceToAnother");
    }
}

void spiderFromTopAnim::onCreate() {
    child("rope").show();
    listen(skeletonAnimation.completed, [this](const std::string& clip) {
        // The entrance ends in this laugh, with no clip chained after it.
        if (clip == healthy.land) laugh(skeletonAnimation, healthy);
    });
}

void spiderFromTopAnim::spiderReachedOnBlock() {
    child("rope").hide();
    spiderJumpAnimations(SpiderJump::TakeOff);
}

void spiderFromTopAnim::spiderJumpAnimations(SpiderJump id) {
    // Laugh is ignored here.
    if (id == SpiderJump::TakeOff) skeletonAnimation.play("Entry_Animation_Jump");
    if (id == SpiderJump::Land) skeletonAnimation.play(healthy.land);
}

}  // namespace puffmere
