// The guide in her balloon beside the display, who greets the player, applauds and feels with them.
#pragma once

#include "board/record.h"

namespace puffmere {

enum class Reaction {
    Objective,
    LevelFailed,
    Star,
    Power,
    LevelComplete,
    LoopAnimationJump,
    LoopAnimationClap,
    IdealState,
};

// On a boss level she is not seen, only heard.
class s_GamePlayPlatForm : public Record {
public:
    // `audioNumber` chooses the cheer of a Star, from 1 to 3; 0 is any of them.
    void playAudio(Reaction audioType, int audioNumber = 0);
    void StopLoop() { playAnimation("stop"); }

private:
    void playAnimation(std::string_view clipName) const;
    Routine playObjectiveSound();
};

inline s_GamePlayPlatForm& levelCharacter() { return record<s_GamePlayPlatForm>(); }

}  // namespace puffmere
