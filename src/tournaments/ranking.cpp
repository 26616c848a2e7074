/*
 * Sorts a slot's players by score, gives them shared ranks, and looks up a single player's rank in
 * the result.
 */
#include "tournaments/ranking.h"

#include <algorithm>

namespace puffmere {

std::vector<RankedEntry> rankSlot(std::span<const TournamentPlayersDetails> slot) {
    std::vector<RankedEntry> ranked;
    ranked.reserve(slot.size());
    for (const TournamentPlayersDetails& entry : slot) ranked.push_back({entry, 1});
    std::ranges::stable_sort(ranked, std::ranges::greater{}, [](const RankedEntry& r) { return r.entry.Score; });
    // Runs from the front, because a tie copies its predecessor's finished rank: with 50, 40, 40,
    // 30, index 2 copies 2 and index 3 takes 3 + 1.
    for (size_t i = 1; i < ranked.size(); ++i)
        ranked[i].rank =
            ranked[i].entry.Score == ranked[i - 1].entry.Score ? ranked[i - 1].rank : static_cast<int>(i) + 1;
    return ranked;
}

std::optional<int> rankOf(std::span<const RankedEntry> ranked, std::string_view uniqueId) {
    const auto row = std::ranges::find(ranked, uniqueId, [](const RankedEntry& r) { return r.entry.Unique_Id; });
    if (row == ranked.end()) return std::nullopt;
    return row->rank;
}

}  // namespace puffmere
