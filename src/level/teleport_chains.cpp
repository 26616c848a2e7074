#include "level/teleport_chains.h"

#include <algorithm>
#include <optional>

#include "level/settings/board_layout.h"

namespace puffmere {
namespace {

using Cells = std::vector<CellPos>;

constexpr CellPos up{-1, 0};
constexpr CellPos down{1, 0};

const TeleportPair* pairAt(const BoardLayout& board, CellPos pos) {
    const auto found = std::ranges::find_if(
        board.teleports, [pos](const TeleportPair& pair) { return pair.entry == pos || pair.exit == pos; });
    return found == board.teleports.end() ? nullptr : &*found;
}

// The cells beyond `from`, nearest first, up to the next teleport or the board's edge.
Cells stretch(const BoardLayout& board, CellPos from, CellPos step) {
    Cells cells;
    for (CellPos pos = from + step; board.contains(pos) && !pairAt(board, pos); pos = pos + step) cells.push_back(pos);
    return cells;
}

// The pair whose exit feeds the entry of `pair` (upwards), or whose entry is fed by its exit (downwards).
const TeleportPair* linkedPair(const BoardLayout& board, const TeleportPair& pair, CellPos step) {
    const CellPos from = step == up ? pair.entry : pair.exit;
    const Cells between = stretch(board, from, step);
    const CellPos next = (between.empty() ? from : between.back()) + step;
    return teleportEndAt(board, next) == (step == up ? TeleportEnd::Exit : TeleportEnd::Entry) ? pairAt(board, next)
                                                                                               : nullptr;
}

// The pair and all that follow it in that direction; nothing if they never end.
std::optional<Cells> followChain(const BoardLayout& board, const TeleportPair& first, CellPos step) {
    Cells chain;
    for (const TeleportPair* pair = &first; pair; pair = linkedPair(board, *pair, step)) {
        if (pair->entry == pair->exit || chain.size() == 2 * board.teleports.size()) return std::nullopt;
        chain.insert(step == up ? chain.begin() : chain.end(), {pair->entry, pair->exit});
    }
    return chain;
}

Cells virtualColumn(const BoardLayout& board, const Cells& teleports) {
    Cells column = stretch(board, teleports.front(), up);
    std::ranges::reverse(column);
    for (std::size_t i = 0; i < teleports.size(); i += 2) {
        const Cells fall = stretch(board, teleports[i + 1], down);
        column.insert(column.end(), {teleports[i], teleports[i + 1]});
        column.insert(column.end(), fall.begin(), fall.end());
    }
    return column;
}

}  // namespace

TeleportEnd teleportEndAt(const BoardLayout& board, CellPos pos) {
    const TeleportPair* pair = pairAt(board, pos);
    if (!pair) return TeleportEnd::None;
    return pair->entry == pos ? TeleportEnd::Entry : TeleportEnd::Exit;
}

bool teleportsFormLoop(const BoardLayout& board) {
    return std::ranges::any_of(board.teleports, [&](const TeleportPair& pair) {
        return !followChain(board, pair, up) || !followChain(board, pair, down);
    });
}

std::vector<TeleportChain> teleportChains(const BoardLayout& board) {
    std::vector<Cells> candidates;
    for (const TeleportPair& pair : board.teleports) {
        for (const CellPos step : {up, down}) candidates.push_back(followChain(board, pair, step).value());
    }
    std::ranges::stable_sort(candidates, {}, &Cells::size);

    // Of the candidates that overlap, the last one is the whole chain; the others are parts or copies of it.
    std::vector<TeleportChain> chains;
    for (auto chain = candidates.begin(); chain != candidates.end(); ++chain) {
        const bool superseded = std::any_of(chain + 1, candidates.end(), [&](const Cells& later) {
            return std::ranges::find_first_of(*chain, later) != chain->end();
        });
        if (!superseded) chains.push_back({*chain, virtualColumn(board, *chain)});
    }
    return chains;
}

}  // namespace puffmere
