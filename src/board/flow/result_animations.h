// The stars and the counting score of the result screens.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// On a group with the inactive images "img-star-1" to 3, which fly, and "star1" to 3, which take their places.
// Where the template has put a large star is its place, and its flying star's goal is `flight` above that.
class s_StarAnimation : public Component {
public:
    Routine StartStarAnimation(int starValue);

protected:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void onDisable() override;

private:
    Object& flyingStar(int number) const;
    Object& largeStar(int number) const;
    Routine OnStarAnimationComplete(int Star);
    Routine EnableStars(Ref<Object> star);

    // With the star's number in place of any "#".
    std::string starSound = "star-#";
    float flight_ = 0;
    std::array<Placement, 3> flyingDesign_;
    std::array<Placement, 3> largeDesign_;
};

// On a Text, with or without an AudioSource that plays while it counts.
class s_ScoreAnimation : public Component {
public:
    // Counts from 0 up to `Score`.
    void DoAnimation();

    int Score = 0;
    float TimeToCompleteAnimation = 1;

private:
    void StopCountTween();
};

}  // namespace puffmere
