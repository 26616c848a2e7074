/*
 * Turns the live board into a plain snapshot that can be read without touching the game. It first
 * records each cell by itself, then makes passes over the whole board that need all cells in
 * place: the way to the exits, the obstacles below ingredients, the pull of distant targets and
 * the value of saving a stripe. Each pass builds on numbers the earlier ones left in the cells, so
 * their order matters.
 */
#include "bot/sight.h"

#include "board/matching/butterflies.h"
#include "board/matching/runs.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/model/star_walk.h"
#include "board/model/teleports.h"
#include "board/model/walls.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/setup/level_colours.h"
#include "bot/worth.h"

namespace puffmere::bot {
namespace {

constexpr float ingredientStep = 2;
constexpr int sidewaysSteps = 3;
constexpr int farFromExit = 40;

constexpr float strongestPull = 0.25f;
constexpr float depthPull = 0.04f;
// A special that is kept will be fired where it does more than in an average place, but it may also go off by itself.
constexpr float keptShare = 0.9f;
constexpr float leastSpecialWorth = 1.2f;
constexpr int movesToUseSpecials = 3;
constexpr float wantedPair = 12;

SeenPiece see(const BlockManager& cell) {
    if (!cell._Candy || isGap(cell._BlockType)) return {};
    const Piece& piece = *cell._Candy;
    const bool isButterfly = piece.kind == PieceKind::Butterfly;
    return {
        .present = true,
        .kind = piece.kind,
        .colour = piece.colour,
        .family = piece.family,
        .turnable = cell.isPlayable() && (isButterfly || (piece.kind == PieceKind::Teddy && !piece.values.doneChange)),
        .tapped = isButterfly && showsOwnColour(piece),
        .worth = worthOfHit(piece, cell)};
}

// A teleport wins over the cell above. A cell above that is itself a teleport entry does not
// count, since its pieces leave through the teleport, and neither does one behind a wall. Null
// means that nothing on the board feeds this cell.
const BlockManager* sourceOf(BlockManager* cell) {
    if (BlockManager* entry = teleports().partnerOf(cell); entry && teleports().isEntry(entry)) return entry;
    BlockManager* above = cell->_UpAdjacentBlock;
    return above && !walls().hasWallBelow(above) && !teleports().isEntry(above) ? above : nullptr;
}

SeenCell see(BlockManager* cell, const Sight& sight) {
    const BlockManager* source = sourceOf(cell);
    return {.piece = see(*cell),
            .open = cell->isPlayable(),
            .matchable = letsPieceMatch(cell),
            .gap = cell->_BlockType == CellCode::OpenGap || cellGroups().keepsPiecesOut(cell),
            .wornFromBeside = codes::wornFromBeside.contains(cell->_BlockType),
            .wallRight = walls().StickInbetween(cell, cell->_RightAdjacentBlock),
            .wallBelow = walls().hasWallBelow(cell),
            .fedBy = source ? sight.indexOf(source->pos()) : SeenCell::none,
            .coverWorth = worthOfCoverHit(cell),
            .floorWorth = worthOfFloorHit(cell),
            .floorLayers = layersOf(cell->_BlockType).jellyLayers};
}

// Backwards from the exits: a fall is one step, and a swap sideways, which needs a match, several.
void measureWayToExits(Sight& sight) {
    // A cell is entered again only when a shorter way to it turns up, which ends the recursion
    // even where cells lead back to each other. The starting value is also the limit: a cell 40 or
    // more steps away keeps it and gets an exit worth of 0.
    std::vector<int> steps(sight.cells.size(), farFromExit);
    const std::function<void(CellPos, int)> reach = [&](CellPos pos, int distance) {
        if (!sight.contains(pos) || distance >= steps[sight.indexOf(pos)]) return;
        steps[sight.indexOf(pos)] = distance;
        const SeenCell& cell = sight.at(pos);
        // Dropping through a gap costs nothing, as no piece comes to rest there.
        if (cell.fedBy != SeenCell::none) reach(sight.posOf(cell.fedBy), distance + (cell.gap ? 0 : 1));
        for (const CellPos beside : {pos + sides[0], pos + sides[2]}) {
            if (cell.open && sight.contains(beside) && sight.at(beside).open && !sight.wallBetween(pos, beside))
                reach(beside, distance + sidewaysSteps);
        }
    };
    for (const BlockManager* exit : cellGroups().ingExit) reach(exit->pos(), 0);
    // An exit itself scores 2 * 40 = 80, the cell that feeds it 78, and an open cell beside it 2 *
    // 37 = 74.
    for (std::size_t index = 0; index < steps.size(); ++index)
        sight.cells[index].exitWorth = ingredientStep * static_cast<float>(farFromExit - steps[index]);
}

// Whatever stands in an ingredient's way is worth a step of it.
void markIngredientPaths(Sight& sight) {
    for (SeenCell& cell : sight.cells) {
        // In an open cell or a gap the obstacle is a piece that stops the fall; elsewhere it is
        // the cover, if hitting that is worth anything. Two ingredients higher up the feeding
        // chain add 2 * 2 = 4.
        if (cell.open || cell.gap ? !cell.piece.is(kinds::stopsTheFall) : cell.coverWorth == 0) continue;
        for (int above = cell.fedBy; above != SeenCell::none; above = sight.cells[above].fedBy) {
            if (sight.cells[above].piece.is({PieceKind::Ingredient}))
                (cell.open ? cell.piece.worth : cell.coverWorth) += ingredientStep;
        }
    }
}

// Plain pieces are left out, or nearly the whole board would pull. Ingredients and stars count a
// flat 2, as they are to be moved rather than hit.
float stakeIn(const SeenCell& cell) {
    if (cell.piece.is({PieceKind::Ingredient, PieceKind::Star})) return ingredientStep;
    return cell.coverWorth + cell.floorWorth + (cell.piece.is({PieceKind::Plain}) ? 0 : cell.piece.worth);
}

// When no move reaches a target, the best ones bring new pieces to it: those beside it, and those beneath it.
void spreadPull(Sight& sight) {
    float strongest = 0;
    for (int target = 0; target < std::ssize(sight.cells); ++target) {
        const float stake = stakeIn(sight.cells[target]);
        if (stake == 0) continue;
        const CellPos from = sight.posOf(target);
        for (int row = 0, index = 0; row < sight.rows; ++row) {
            const int down = row - from.row;
            for (int column = 0; column < sight.columns; ++column, ++index) {
                const int across = column - from.column;
                float& pull = sight.cells[static_cast<std::size_t>(index)].pull;
                // The integer division favours cells beneath the target: one row down keeps the
                // full stake, two rows down gets 1/2, while one row up gets 1/2 and two rows up
                // only 1/5.
                pull += stake / static_cast<float>(1 + across * across + (down > 0 ? down / 2 : down * down));
                strongest = std::max(strongest, pull);
            }
        }
    }
    for (int index = 0; index < std::ssize(sight.cells); ++index) {
        float& pull = sight.cells[index].pull;
        const float depth = static_cast<float>(sight.posOf(index).row) / static_cast<float>(sight.rows);
        // Scaling by the strongest pull keeps this term within 0.25, so it mainly decides between
        // moves of similar worth. With no target on the board just the slight preference for lower
        // rows remains.
        pull = (strongest > 0 ? strongestPull * pull / strongest : 0) + depthPull * depth;
    }
}

float worthOfKeptStripe(const Sight& sight) {
    float total = 0;
    for (const SeenCell& cell : sight.cells) total += cell.coverWorth + cell.floorWorth + cell.piece.worth + cell.pull;
    // Each cell lies in one row and one column, so all lines together hold twice the total. On a 9
    // by 9 board with a total of 90 that is 180 / 18 = 10 a line, of which a kept stripe counts 9.
    // With a single move to follow it drops to a third, 3, and on the last move to 0.
    const float averageLine = 2 * total / static_cast<float>(sight.rows + sight.columns);
    const int movesAfterThis = moves().isTimed() ? movesToUseSpecials : moves().left() - 1;
    return std::max(keptShare * averageLine, leastSpecialWorth) *
           static_cast<float>(std::min(movesAfterThis, movesToUseSpecials)) / movesToUseSpecials;
}

}  // namespace

Sight look() {
    Sight sight{grid().TotalRowCount, grid().TotalColumnCount, {}, levelColours().ColorComb()};
    // The cells must come row by row, because indexOf computes positions from that order. Rows and
    // columns are already set here, which is what lets a cell name its source before that source
    // has been added.
    for (BlockManager* cell : grid().cells()) sight.cells.push_back(see(cell, sight));
    if (starWalk().targetForStar && objectives().isOpen(OrderId::Star))
        sight.starTarget = starWalk().targetForStar->pos();
    if (objectives().isOpen(OrderId::Rainbow)) sight.pairWorth = wantedPair;
    if (objectives().isPending(Objective::Ingredients)) {
        measureWayToExits(sight);
        markIngredientPaths(sight);
    }
    // Runs after the ingredient paths so that their extra worth pulls too, and before the stripe's
    // worth, which sums the pull.
    spreadPull(sight);
    sight.specialWorth = worthOfKeptStripe(sight);
    return sight;
}

}  // namespace puffmere::bot
