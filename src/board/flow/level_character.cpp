/*
 * Answers a moment of the level with a trigger for the girl's animation and, for most reactions,
 * voice clips. The greeting runs as a routine of its own because it has to wait, while the other
 * reactions happen within the call.
 */
#include "board/flow/level_character.h"

#include "board/flow/hud.h"
#include "board/sounds.h"
#include "engine/render/animator.h"

namespace puffmere {
namespace {

constexpr std::array ObjectiveSound{"guide-hello-1", "guide-hello-2"};
constexpr std::array MotivationSound{"guide-cheer-1", "guide-cheer-2", "guide-cheer-3"};
constexpr std::array BallonSuggest{"guide-hmm-1", "guide-hmm-2"};
constexpr std::string_view GirlClapping = "guide-clap";
constexpr std::string_view PowerSound = "guide-wow";
constexpr std::string_view LevelCompleteSound = "guide-hooray";
constexpr std::string_view LevelFailedSound = "guide-sigh";

}  // namespace

void s_GamePlayPlatForm::playAudio(Reaction audioType, int audioNumber) {
    const auto react = [this](std::string_view animation, std::initializer_list<std::string_view> clips = {}) {
        playAnimation(animation);
        for (const std::string_view clip : clips) PlayClip(clip);
    };
    switch (audioType) {
        case Reaction::Objective: start(playObjectiveSound()); return;
        case Reaction::LevelFailed: return react("sad", {LevelFailedSound});
        // Numbers count from 1, so 2 plays "guide-cheer-2"; 0 or less picks a cheer at random, and
        // above 3 at() throws.
        case Reaction::Star:
            return react("clap", {GirlClapping, audioNumber > 0 ? MotivationSound.at(audioNumber - 1)
                                                                : decorRng().pick(MotivationSound)});
        case Reaction::Power: return react("clap", {GirlClapping, PowerSound});
        case Reaction::LevelComplete: return react("jump", {LevelCompleteSound});
        // The loops name no clips, so they are silent.
        case Reaction::LoopAnimationJump: return react("LoopAnimationJump");
        case Reaction::LoopAnimationClap: return react("LoopAnimationClap");
        case Reaction::IdealState: return react("hi", {decorRng().pick(BallonSuggest)});
    }
}

void s_GamePlayPlatForm::playAnimation(std::string_view clipName) const {
    Object& girl = hud().gamePlayUI().child("TopUI/img-ballonBack/Float/GirlAnim");
    // Only the animation depends on this check; the clips play even while she is inactive, as her
    // parent panel is in a boss level.
    if (girl.active()) girl.get<Animator>().trigger(clipName);
}

Routine s_GamePlayPlatForm::playObjectiveSound() {
    // The intro slides her panel in just before this, which takes half a second, so she has
    // arrived when she greets.
    co_await seconds(1);
    playAnimation("hi");
    PlayClip(decorRng().pick(ObjectiveSound));
}

}  // namespace puffmere
