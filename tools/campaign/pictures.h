// Pictures of the campaign, for whoever designs it.
#pragma once

#include <span>

#include "levels/campaign.h"

namespace puffmere::levels {

// The levels side by side as the game draws them at their start, as a PNG file. It boots the game.
void drawContactSheet(const Campaign& campaign, std::span<const LevelId> levels, const std::filesystem::path& file);

// The measured win rates of the regular levels, as the text of an SVG file.
std::string plotWinRates(const Table& table);

}  // namespace puffmere::levels
