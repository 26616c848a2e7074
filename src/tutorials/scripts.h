// Every family's scripts.
#pragma once

#include "tutorials/runner/script.h"

namespace puffmere {

// All that a level starts by its number, and whose document is made by hand to fit them.
const std::vector<Script>& levelScripts();

std::vector<Script> balloonScripts();
std::vector<Script> powerScripts();
std::vector<Script> bossScripts();
std::vector<Script> pieceScripts();
std::vector<Script> creatureScripts();

// These come when their offer is first made, in whatever level.
Script comboPowerScript();
Script videoOfferScript();

}  // namespace puffmere
