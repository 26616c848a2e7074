/*
 * Adds up one figure over a starting board's cells, such as the pieces of a kind, the stone layers
 * or the cells under a cover. The counts hand sumOverCells a measure for a single cell, and
 * countOnBoard chooses the count that answers an order. Nothing is kept between calls.
 */
#include "level/board_tally.h"

#include "level/settings/board_layout.h"

namespace puffmere {
namespace {

template <class Measure>
int sumOverCells(const BoardLayout& board, Measure measure) {
    int sum = 0;
    for (const CellSetup& cell : board.cells) sum += measure(cell);
    return sum;
}

// What lies on a plus cell goes when it becomes a gap, and could never be cleared.
CellLayers layersInPlay(const CellSetup& cell) { return isGap(cell.codeAtStart()) ? CellLayers{} : cell.layers(); }

// Each matching cell adds 1 however many layers its cover has, so a three-layer cloud counts once.
int countCovers(const BoardLayout& board, Cover cover) {
    return sumOverCells(board, [cover](const CellSetup& cell) { return layersInPlay(cell).cover == cover; });
}

}  // namespace

// holdsPiece comes from the cell's own layers, not from layersInPlay, so a piece can count on a
// cell that starts as a gap.
int countPieces(const BoardLayout& board, PieceKind kind) {
    return sumOverCells(
        board, [kind](const CellSetup& cell) { return cell.layers().holdsPiece && pieceOf(cell.piece).kind == kind; });
}

int jellyLayers(const BoardLayout& board) {
    return sumOverCells(board, [](const CellSetup& cell) { return layersInPlay(cell).jellyLayers; });
}

int stoneLayers(const BoardLayout& board) {
    return sumOverCells(board, [](const CellSetup& cell) {
        const CellLayers layers = layersInPlay(cell);
        // Other covers have coverLayers too, so the cover is checked first. By layersOf,
        // Stone3Jelly (7) has 4 - (7 - 3) / 3 = 3 stone layers.
        return layers.cover == Cover::Stone ? layers.coverLayers : 0;
    });
}

// No value means that the order is not counted here, while 0 means that the board has none of its
// kind.
std::optional<int> countOnBoard(const BoardLayout& board, OrderId order) {
    switch (order) {
        case OrderId::Jam: return countCovers(board, Cover::Jam);
        case OrderId::Cloud: return countCovers(board, Cover::Cloud);
        case OrderId::Gummy: return static_cast<int>(board.gummies.size());
        case OrderId::PowerBreaker: return countPieces(board, PieceKind::PowerBreaker);
        case OrderId::Mine: return countPieces(board, PieceKind::Mine);
        case OrderId::Jumper: return countPieces(board, PieceKind::Jumper);
        case OrderId::Bee: return countPieces(board, PieceKind::BeeInJar);
        case OrderId::Locker: return countPieces(board, PieceKind::Locker);
        case OrderId::BalloonEater: return countPieces(board, PieceKind::BalloonEater);
        case OrderId::ObjB: return countPieces(board, PieceKind::ObjB);
        case OrderId::NettedButterfly: return countPieces(board, PieceKind::NettedButterfly);
        case OrderId::ShellGenerator: return countPieces(board, PieceKind::ShellGenerator);
        default: return std::nullopt;
    }
}

}  // namespace puffmere
