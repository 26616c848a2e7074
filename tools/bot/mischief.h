// What players do between moves and the bot by itself never would. Trials mix these in, with chance of the bot's.
#pragma once

#include "engine/core/random.h"

namespace puffmere::bot {

// Each is called with the board at rest, and acts only now and then.
void usePowers(engine::Random& chance);
void startParties(engine::Random& chance);
// Makes a move and, while it plays out, pauses and resumes or turns the window.
void interruptMoves(engine::Random& chance);
// Swipes and taps at random, as fast as a finger can, whether the board is open or not.
void scribble(engine::Random& chance);

}  // namespace puffmere::bot
