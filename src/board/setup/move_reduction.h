// Players who keep winning without the help of videos start a level with a few moves fewer.
#pragma once

#include "engine/storage/preferences.h"

namespace puffmere {

struct LevelDocument;

namespace prefs {
// Moves that the player has claimed for the next level that counts moves.
inline const engine::IntPref isExtraMovesClaimed{"isExtraMovesClaimed"};
}  // namespace prefs

// The moves with which the current level starts. Call it once the level is known to load: it uses up the claimed extra
// moves, fixes the level's reduction for all later attempts and settles what the combo power gives.
int startingMoves(const LevelDocument& level);

// What has been taken from the current level; 0 for none.
int reducedMoves();

struct LevelHelp {
    bool comboPower = false;
    bool otherVideo = false;
};

// For the level's result, which keeps the counts that the two decisions above go by.
void countWinForMoveReduction(LevelHelp help);
void countLossForMoveReduction(LevelHelp help);

}  // namespace puffmere
