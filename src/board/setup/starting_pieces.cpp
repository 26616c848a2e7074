/*
 * Puts a balloon on each cell that holds a piece, then gives another kind to those that the layout
 * wants as something else. The second pass depends on the first, because it skips cells without a
 * piece. Colours are drawn with the level's bag in view, and spare ones go to the pool.
 */
#include "board/setup/starting_pieces.h"

#include "board/model/grid.h"
#include "board/model/piece_factory.h"
#include "board/model/piece_pool.h"
#include "board/setup/level_colours.h"
#include "level/board_tally.h"
#include "level/level_document.h"
#include "level/starting_colours.h"

namespace puffmere {
namespace {

void placeBalloons(const BoardLayout& layout) {
    const std::vector<Colour> spares = spareColours(levelColours().bag(), layout, rng());
    for (const Colour colour : spares) piecePool().GenerateGarbaseCandy(colour);
    for (const Colour colour : layout.staticPieces) piecePool().GenerateStaticCandy(colour);

    const std::vector<Colour> RandomCandySeed = RandomCandyCheck(layout, spares, levelColours().ColorComb(), rng());
    // Layout, grid and seeds share one index, so all three must keep the same order.
    for (std::size_t index = 0; index < layout.cells.size(); ++index) {
        const CellSetup& setup = layout.cells[index];
        const bool holdsPiece = setup.layers().holdsPiece;
        if (holdsPiece) piecePool().GenerateCandy(grid().cells()[index], RandomCandySeed[index]);
        // A Layer6 cell that holds a piece uses its colour twice, once for the board and once for
        // the pool.
        if (!holdsPiece || setup.code == CellCode::Layer6) piecePool().GenerateGarbaseCandy(RandomCandySeed[index]);
    }
}

// In grid order, which is the order of the level's value lists.
void giveKinds(const BoardLayout& layout) {
    for (BlockManager* cell : grid().cells()) {
        const PieceSpec spec = pieceOf(layout.at(cell->pos()).piece);
        const bool staysBalloon = spec.kind == PieceKind::Plain && spec.variant == PieceVariant::None;
        if (cell->_Candy && !staysBalloon) pieceFactory().Generate(cell, spec);
    }
}

}  // namespace

void setUpShellGenerators(LevelDocument& document) {
    constexpr int limit = 6;
    std::vector<ShellGeneratorSetup>& generators = document.pieceValues.shellGenerators;
    const int onBoard = countPieces(document.board, PieceKind::ShellGenerator);
    // Only the shortfall is drawn: with three on the board and one in the document, two are added
    // at the end and the given one keeps its place.
    while (std::ssize(generators) < onBoard) {
        generators.push_back({.OnCount = rng().range(1, limit), .ThrowCnt = rng().range(1, limit)});
    }
}

void placeStartingPieces(const BoardLayout& layout) {
    placeBalloons(layout);
    giveKinds(layout);
}

}  // namespace puffmere
