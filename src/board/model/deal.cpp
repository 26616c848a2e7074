/*
 * Plans a shuffle as pairs of cell and piece and leaves the board as it is. Three pieces of one
 * colour go first to the cells that findBlockPlace picks, so that a move is left to the player.
 * The rest are dealt one by one, each checked against the pieces dealt so far.
 */
#include "board/model/deal.h"

#include "board/matching/move_finder.h"
#include "board/model/grid.h"

namespace puffmere {
namespace {

constexpr std::ptrdiff_t piecesInAMatch = 3;

// The pairs of neighbours with which a piece makes a line of three.
constexpr std::array<std::array<CellPos, 2>, 6> linePartners{{{{{-1, 0}, {-2, 0}}},
                                                              {{{1, 0}, {2, 0}}},
                                                              {{{0, -1}, {0, -2}}},
                                                              {{{0, 1}, {0, 2}}},
                                                              {{{-1, 0}, {1, 0}}},
                                                              {{{0, -1}, {0, 1}}}}};

// A cell that has not been dealt to yet still counts with the piece it had.
const Piece* pieceAt(CellPos pos, const Deal& deal) {
    const BlockManager* cell = grid().find(pos);
    if (!cell || !cell->isMatchable()) return nullptr;
    // Dealt pieces are looked up first, because the board still shows the old ones.
    for (const auto* dealt : {&deal.guaranteed, &deal.others}) {
        const auto found = std::ranges::find(*dealt, cell, &DealtPiece::cell);
        if (found != dealt->end()) return found->piece.get();
    }
    return cell->_Candy.get();
}

bool completesLine(const Piece& piece, const BlockManager* cell, const Deal& deal) {
    const auto isAlike = [&](CellPos offset) {
        const Piece* neighbour = pieceAt(cell->pos() + offset, deal);
        return neighbour && matches(piece, *neighbour);
    };
    // The six pairs cover the piece at either end of a line and in its middle, along the row and
    // along the column.
    return std::ranges::any_of(linePartners, [&](const auto& pair) { return isAlike(pair[0]) && isAlike(pair[1]); });
}

template <class Test>
Ref<Piece> takeFirstOrAny(PieceList& pieces, Test suits) {
    const auto found = std::ranges::find_if(pieces, suits);
    // The list must not be empty. When no piece suits, the first is taken, so a cell is never left
    // without one.
    const Ref<Piece> piece = found == pieces.end() ? pieces.front() : *found;
    pieces.remove(piece);
    return piece;
}

Ref<Piece> GetCandyForBlock(const BlockManager* cell, PieceList& pieces, const Deal& deal) {
    // A line among dealt cells shows up when its last cell is dealt, since the other two then
    // count with their new pieces. It stays only if every piece left would complete a line.
    return takeFirstOrAny(pieces, [&](const Ref<Piece>& piece) { return !completesLine(*piece, cell, deal); });
}

std::optional<Colour> firstColourWithAMatch(const PieceList& pieces) {
    for (const Colour colour : allColours) {
        // The first colour in the order of allColours wins, even if another has more pieces.
        if (std::ranges::count(pieces, colour, &Piece::colour) >= piecesInAMatch) return colour;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Deal> dealAgain(CellList BlocksInSuffle) {
    PieceList CandiesInSuffle;
    // Each cell must hold a piece, as the colours are read from them without a test.
    for (const BlockManager* cell : BlocksInSuffle) CandiesInSuffle.push_back(cell->_Candy);
    const std::optional<Colour> colour = firstColourWithAMatch(CandiesInSuffle);
    if (!colour) return std::nullopt;

    rng().shuffle(BlocksInSuffle);
    const CellList place = findBlockPlace(BlocksInSuffle);
    if (std::ssize(place) != piecesInAMatch) return std::nullopt;

    Deal deal;
    for (BlockManager* cell : place) {
        const auto isOfColour = [&](const Ref<Piece>& piece) { return piece->colour == colour; };
        // The colour was chosen for having at least three pieces, so one is found for each of the
        // three cells.
        deal.guaranteed.push_back({cell, takeFirstOrAny(CandiesInSuffle, isOfColour)});
        // Cells and pieces shrink together: of 10 each, 7 are left, so the later deal cannot run
        // out of pieces.
        BlocksInSuffle.remove(cell);
    }
    rng().shuffle(CandiesInSuffle);
    rng().shuffle(BlocksInSuffle);
    for (BlockManager* cell : BlocksInSuffle)
        deal.others.push_back({cell, GetCandyForBlock(cell, CandiesInSuffle, deal)});
    return deal;
}

}  // namespace puffmere
