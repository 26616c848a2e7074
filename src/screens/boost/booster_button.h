// The looks of a button made from "Screens/Booster": locked, in stock, for sale and picked.
#pragma once

#include "prelude/prelude.h"
#include "screens/boost/booster_loadout.h"

namespace puffmere {

// "Power_" and the booster's id.
std::string boosterButtonName(GameRewardType booster);

// Without a row it is locked.
void showBooster(const Object& button, const BoosterInfo& booster, const powerDetails* row);

// Sound and show for a tap that is about to pick it, or to put it back.
void playBoosterTap(Object& button, bool picking);

}  // namespace puffmere
