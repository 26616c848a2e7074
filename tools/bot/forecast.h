// A player's guess at what a move will do: its matches and blasts, and the cascades among the pieces already in sight.
// It is rough on purpose, and knows nothing of what will fall in.
#pragma once

#include "bot/move.h"
#include "bot/sight.h"

namespace puffmere::bot {

// What the move is worth, counting the specials that it makes and uses up; nothing for one that the game would refuse.
// A tap on a teddy stands for the line in which the teddy already lies.
std::optional<float> forecast(const Sight& sight, const Move& move);

}  // namespace puffmere::bot
