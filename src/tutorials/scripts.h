// Every family's scripts.
#pragma once

#include "board/powers/power_lessons.h"
#include "tutorials/runner/script.h"

namespace puffmere {

// All that a level starts by its number, and whose document is made by hand to fit them.
const std::vector<Script>& levelScripts();

std::vector<Script> balloonScripts();
std::vector<Script> powerScripts();
std::vector<Script> bossScripts();
std::vector<Script> pieceScripts();
std::vector<Script> creatureScripts();
std::vector<Script> gadgetScripts();
std::vector<Script> toyScripts();
std::vector<Script> demoScripts();

// The demonstrations that no level number starts.
Script HelpVideoDart();
Script HelpVideoPosBug();
Script HelpVideoNegBug();
// The earlier demonstrations, which no level starts. OK on the wall nuts leads to the stripe-and-wrap tutorial, OK on
// the sticks to the swap power's.
Script HelpVideoWallNut();
Script HelpVideo4();
Script HelpVideo5();

// What a disco ball fills of the dragon bar once the level's disco tutorial has begun, for the rest of that level.
inline constexpr float discoLessonFill = 0.34f;

// The hand points at the dragon button, whose next press does what `lesson` says and answers the step.
Step dragonStep(float pause, DragonLesson lesson, std::string_view text, Interlude after = nullptr);

// These come when their offer is first made, in whatever level.
Script comboPowerScript();
Script videoOfferScript();

}  // namespace puffmere
