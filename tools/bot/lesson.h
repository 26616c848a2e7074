// What the running tutorial shows the player to do, so that the bot can follow it.
#pragma once

#include <string>

#include "bot/move.h"
#include "prelude/prelude.h"

namespace puffmere::bot {

// At most one of `move`, `button`, `back`, `call` and `busy` is set. With none, the tutorial lets the player play
// freely for now.
struct Lesson {
    std::string name;
    std::optional<Move> move;
    Ref<Object> button;  // to be touched at its centre: a power, an "OK", or a sheet that takes any tap
    bool back = false;   // it offers a power, which the back key declines
    std::string call;    // an operation of the tutorial that nothing in the game calls: the bot calls it
    bool busy = false;   // it is talking or between two steps, and will ask for something soon
};

// For an open level. Nothing while no tutorial runs.
std::optional<Lesson> currentLesson();
// Does what it asks, with a real touch or key.
void follow(const Lesson& lesson);

}  // namespace puffmere::bot
