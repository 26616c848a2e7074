// Picks what to do next from the moves that a board allows.
#pragma once

#include <span>

#include "bot/move.h"
#include "bot/sight.h"

namespace puffmere::bot {

// The free taps that give a butterfly or a teddy a colour.
struct Turn {
    CellPos cell;
    Colour colour = Colour::Any;

    bool operator==(const Turn&) const = default;
};

struct Plan {
    Move move;
    std::optional<Turn> turn;  // before the move

    bool operator==(const Plan&) const = default;
};

// The plan that promises most, give or take a little misjudgement. Nothing when all are among the refused.
std::optional<Plan> choosePlan(const Sight& sight, std::span<const Plan> refused, Random& chance);

}  // namespace puffmere::bot
