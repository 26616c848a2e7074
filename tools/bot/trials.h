// Made-up levels that put the board's mechanics on trial: each piece, cell, objective and schedule alone, and mixed.
#pragma once

#include "bot/attempts.h"

namespace puffmere::bot {

// Of every mechanic.
std::vector<std::string> trialNames();

// `name` is one or more mechanics joined by "+", where "mixture" stands for some that the seed picks. The seed also
// lays out the board, and the document's name says what is in it. Throws for an unknown name.
Attempt trial(std::string_view name, std::uint64_t seed);

inline constexpr std::string_view mixture = "mixture";

}  // namespace puffmere::bot
