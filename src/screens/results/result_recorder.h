// Saves a won or lost level of the current track, and tells everything that follows the player's progress.
#pragma once

#include "core/level_results.h"

namespace puffmere {

// What there is to show of a win.
struct RecordedWin {
    int level = 0;
    // On the normal track the best so far, elsewhere this result's.
    int score = 0;
    int stars = 0;
    // An earlier win has been beaten.
    bool newBest = false;
    // The level had not been won before.
    bool firstWin = false;
    // The failures since the win before.
    int localRetry = 0;
};

// Also gives the life back and unlocks the next level.
RecordedWin recordWin(const LevelCompleteData& result, int movesLeft);
void recordLoss(const LevelFailedData& result, int movesLeft);

}  // namespace puffmere
