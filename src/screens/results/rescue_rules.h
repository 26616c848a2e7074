// The terms on which a level that has run out of moves or time goes on.
#pragma once

#include <algorithm>
#include <span>

#include "core/level_results.h"

namespace puffmere {

// Moves, or seconds on a timed level.
inline constexpr int MovesOnCoins = 5;
inline constexpr int MovesOnVideo = 3;

// In coins, after that many rescues in the same attempt.
constexpr int rescuePrice(int rescuesUsed) { return 12 + 3 * std::clamp(rescuesUsed, 0, 6); }

// How a rescue's coins and video are reported: by the events that run, or as the tournament's.
std::string rescueReportName();

// The open objectives, if so little is left of them that showing it will tempt the player. Otherwise none.
std::vector<objectiveStatus> nearlyMetObjectives(std::span<const objectiveStatus> objectives);

// These pay and keep the books. The first does nothing, and says so, when the player is short of coins.
bool payForRescue();
void noteVideoRescue();

// Puts the open level back into play with that many more moves or seconds.
void resumeRescuedLevel(int amount, bool showGift);

// Declines the offer, which loses the open level.
void giveUpLevel();

}  // namespace puffmere
