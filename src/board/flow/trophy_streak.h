// The trophy tournament's streak: how many new levels in a row the player has won.
#pragma once

namespace puffmere {

// Whether the level being played can lengthen or break the streak.
bool countsForTrophy();

// Call it before the win is saved, while the newest level is still the last unlocked one.
void SetTrophyLevelSatus(int levelNo);
// The level was lost or given up.
void ResetTrophyLevelSatus(int levelNo);
void Reset_Trophy_Userproperty_Count();

}  // namespace puffmere
