// A player's guess at what a move will do: its matches and blasts, and the cascades among the pieces already in sight.
// It is rough on purpose, and knows nothing of what will fall in.
#pragma once

#include "bot/move.h"
#include "bot/sight.h"

namespace puffmere::bot {

// What the move is worth, counting the specials that it makes and uses up; nothing for one that the game would refuse.
// A tap on a teddy stands for the line in which the teddy already lies. The board's positionWorth is asked once for
// all the moves from it.
std::optional<float> forecast(const Sight& sight, const Move& move, float worthBefore);
// What the board holds for later moves: the specials kept, and the ingredients on their way out.
float positionWorth(const Sight& sight);

}  // namespace puffmere::bot
