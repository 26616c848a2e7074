/*
 * Searches the board for moves by laying sixteen fixed patterns around each piece that can move.
 * Every pattern that fits gives a swap that completes a line of three, and patterns that fit
 * together show that the same swap makes a larger shape. FindNextMovable asks for moves with
 * specials first and searches for lines only when there are none. findBlockPlace uses the same
 * patterns on bare places, without looking at the pieces there.
 */
#include "board/matching/move_finder.h"

#include <bitset>

#include "board/matching/runs.h"
#include "board/model/grid.h"
#include "board/model/walls.h"

namespace puffmere {
namespace {

// Seen from a piece: two others of its sort, and the neighbouring cell in which it would line up with them.
struct Pattern {
    // Offsets are row then column from the moving piece, with rows counted downwards.
    CellPos first;
    CellPos second;
    CellPos step;
};

constexpr CellPos left{0, -1}, right{0, 1}, up{-1, 0}, down{1, 0};

// The order is part of the data, because the index tables below refer to patterns by place. For a
// piece at (4,4), pattern 0 wants equals at (3,3) and (5,3); stepping left to (4,3) completes
// column 3 from row 3 to row 5.
constexpr std::array<Pattern, 16> MatchPossibility{{
    // Into the middle of a line.
    {{-1, -1}, {1, -1}, left},
    {{-1, 1}, {1, 1}, right},
    {{-1, -1}, {-1, 1}, up},
    {{1, -1}, {1, 1}, down},
    // To the end of a line, from its side.
    {{-1, -2}, {-1, -1}, up},
    {{-1, 1}, {-1, 2}, up},
    {{1, -2}, {1, -1}, down},
    {{1, 1}, {1, 2}, down},
    {{-2, -1}, {-1, -1}, left},
    {{-2, 1}, {-1, 1}, right},
    {{1, -1}, {2, -1}, left},
    {{1, 1}, {2, 1}, right},
    // To the end of a line, along it.
    {{0, -3}, {0, -2}, left},
    {{0, 2}, {0, 3}, right},
    {{-3, 0}, {-2, 0}, up},
    {{2, 0}, {3, 0}, down},
}};

// The patterns that together make a larger shape, by their places above. Those of a group share their step.
constexpr std::size_t ButterflyMatchProbalilityIndexes[][3]{{0, 8, 10}, {1, 9, 11}, {2, 4, 5}, {3, 6, 7}};
// One line across the step and one along it, meeting in the cell stepped into. Patterns 0 and 12
// join a column through (0,-1) with a row from (0,-3) to (0,-1).
constexpr std::size_t BombMatchProbalilityIndexes[][2]{{0, 12}, {8, 12}, {10, 12}, {1, 13}, {9, 13}, {11, 13},
                                                       {2, 14}, {4, 14}, {5, 14},  {3, 15}, {6, 15}, {7, 15}};
// A middle pattern and an end pattern make four: 0 and 8 cover rows -2, -1 and 1 of the column to
// the left, and the moved piece fills row 0. A butterfly group contains two such pairs, so a line
// of five is listed here twice as well.
constexpr std::size_t StripeMatchProbabilityIndexes[][2]{{0, 8}, {0, 10}, {1, 9}, {1, 11},
                                                         {2, 5}, {2, 4},  {3, 6}, {3, 7}};

using PatternSet = std::bitset<MatchPossibility.size()>;

// A pattern laid on the board.
struct Placed {
    BlockManager* first = nullptr;
    BlockManager* second = nullptr;
    BlockManager* partner = nullptr;

    Placed(const Pattern& pattern, const BlockManager* cell)
        : first(grid().find(cell->pos() + pattern.first)),
          second(grid().find(cell->pos() + pattern.second)),
          partner(grid().find(cell->pos() + pattern.step)) {}

    bool fits() const { return first && second; }
};

bool canSwapWith(const BlockManager* cell, const BlockManager* neighbour, KindSet set) {
    return neighbour->holdsFree(set) && !walls().StickInbetween(cell, neighbour);
}

bool CheckMatchPossibility(const BlockManager* currentBlock, const Placed& line) {
    const auto isAlike = [&](const BlockManager* cell) {
        // The kind is tested first, as the piece is dereferenced only after that.
        return cell->holds(kinds::waitsInLine) && letsPieceMatch(cell) && matches(*cell->_Candy, *currentBlock->_Candy);
    };
    // The two pieces in line need only be matchable where they are. The partner has to move, so it
    // must be free, and no wall may stand between it and the current cell.
    return line.fits() && isAlike(line.first) && isAlike(line.second) &&
           canSwapWith(currentBlock, line.partner, kinds::makesWayForLine);
}

void addGroups(const auto& groups, BlockManager* cell, PatternSet found, MoveList& moves) {
    for (const auto& group : groups) {
        if (!std::ranges::all_of(group, [&](std::size_t pattern) { return found[pattern]; })) continue;
        MatchMaker& move = moves.emplace_back(cell);
        for (const std::size_t pattern : group) {
            const Placed line(MatchPossibility[pattern], cell);
            // Written once for each pattern, with the same cell each time, since a group shares
            // its step.
            move.SwapingBlock = line.partner;
            move.MatchingBlocks.addAll({line.first, line.second});
        }
    }
}

void ProcessMatches(BlockManager* cell, PatternSet found, LineMoves& moves) {
    addGroups(ButterflyMatchProbalilityIndexes, cell, found, moves.ButterflyMatchProbalility);
    addGroups(BombMatchProbalilityIndexes, cell, found, moves.BombMatchProbalility);
    addGroups(StripeMatchProbabilityIndexes, cell, found, moves.StripeMatchProbability);
}

CellList freeCellsWith(KindSet set) {
    return grid().cellsWhere([set](const BlockManager* cell) { return cell->holdsFree(set); });
}

}  // namespace

LineMoves findLineMoves() {
    LineMoves moves;
    // Each cell is tried as the mover, so a swap that completes a line for both of its pieces is
    // found from either side.
    for (BlockManager* cell : freeCellsWith(kinds::movesIntoLine)) {
        PatternSet found;
        for (std::size_t pattern = 0; pattern < MatchPossibility.size(); ++pattern) {
            const Placed line(MatchPossibility[pattern], cell);
            if (!CheckMatchPossibility(cell, line)) continue;
            found.set(pattern);
            // Recorded for each pattern, whatever larger shape it may belong to, so this list is
            // empty only when no swap makes a line.
            moves.NormalMatchProbability.push_back({cell, line.partner, {line.first, line.second}});
        }
        ProcessMatches(cell, found, moves);
    }
    return moves;
}

std::optional<MatchMaker> findPowerMove() {
    const CellList specials = freeCellsWith(kinds::combines);
    // The first pair in the order of the search wins, and MatchingBlocks stays empty to mark a
    // move without a line.
    for (BlockManager* cell : specials) {
        for (BlockManager* other : specials) {
            if (cell->_AdjacentBlocks.contains(other) && !walls().StickInbetween(cell, other))
                return {{cell, other, {}}};
        }
    }
    for (BlockManager* butterfly : freeCellsWith({PieceKind::Butterfly})) {
        CellList neighbours = butterfly->_AdjacentBlocks;
        // Which of them the hint points at is no matter for the rules.
        decorRng().shuffle(neighbours);
        for (BlockManager* other : neighbours) {
            if (canSwapWith(butterfly, other, kinds::butterflyPartners)) return {{butterfly, other, {}}};
        }
    }
    // A tap is the last resort among the specials, and has no second cell.
    const CellList tappable = freeCellsWith(kinds::firesOnTap);
    if (tappable.empty()) return std::nullopt;
    return {{tappable.front(), nullptr, {}}};
}

MoveList FindNextMovable() {
    if (const std::optional<MatchMaker> power = findPowerMove()) return {*power};
    const LineMoves lines = findLineMoves();
    // The lists are tried from the most valuable shape down. The plain list is returned even when
    // empty, and that is how the caller learns that a shuffle is due.
    for (const MoveList* moves :
         {&lines.ButterflyMatchProbalility, &lines.BombMatchProbalility, &lines.StripeMatchProbability}) {
        if (!moves->empty()) return *moves;
    }
    return lines.NormalMatchProbability;
}

CellList findBlockPlace(const CellList& BlocksInSuffle) {
    const auto isDealt = [&](BlockManager* cell) { return BlocksInSuffle.contains(cell); };
    for (BlockManager* cell : BlocksInSuffle) {
        for (const Pattern& pattern : MatchPossibility) {
            const Placed line(pattern, cell);
            // The partner's place must be dealt too, although it is not returned: the caller
            // colours the other three, and the swap then goes through it. The wall is looked up
            // only once the partner is known to be one of the cells.
            if (isDealt(line.first) && isDealt(line.second) && isDealt(line.partner) &&
                !walls().StickInbetween(cell, line.partner))
                return {cell, line.first, line.second};
        }
    }
    return {};
}

}  // namespace puffmere
