// Ranks in a tournament slot: highest score first, equal scores share a rank and the next lower score takes its
// position (50, 40, 40, 30 rank 1, 2, 2, 4), so more than ten players can finish in the top ten.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "backend/score_slots.h"

namespace puffmere {

struct RankedEntry {
    TournamentPlayersDetails entry;
    int rank = 1;
};

// The slot in ranking order; players with equal scores keep the order they came in.
std::vector<RankedEntry> rankSlot(std::span<const TournamentPlayersDetails> slot);

// The player's rank, none when the slot has no row of theirs.
std::optional<int> rankOf(std::span<const RankedEntry> ranked, std::string_view uniqueId);

}  // namespace puffmere
