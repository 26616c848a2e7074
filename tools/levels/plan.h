// The course of the campaign: which mechanics and which shape each level gets, and how hard it is meant to be.
#pragma once

#include "levels/shapes.h"
#include "levels/table.h"

namespace puffmere::levels {

inline constexpr int levelsInEpisode = 15;
inline constexpr int levelCount = 289 * levelsInEpisode;
// No layout comes twice within so many levels.
inline constexpr int repeatDistance = 10 * levelsInEpisode;

// The share of its attempts that the bot should win: a sawtooth in each episode, and easy after a new mechanic.
int intendedWinPercent(LevelId id);

// A row for every level, with terms that are only estimates.
Table planCampaign(const Shapes& shapes);

// The loading tip that suits a recipe.
int tipFor(const Row& row);

}  // namespace puffmere::levels
