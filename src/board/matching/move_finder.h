// Finds the moves that the board allows. Nothing here changes the board.
#pragma once

#include "board/record.h"

namespace puffmere {

struct MatchMaker {
    BlockManager* CurrentBlock = nullptr;  // its piece is moved or tapped
    BlockManager* SwapingBlock = nullptr;  // null for a tap
    CellList MatchingBlocks;               // the pieces already in line; none for a move that uses a special
};

using MoveList = std::vector<MatchMaker>;

// The swaps that make a line, by what they earn. One swap is in every list that it qualifies for, and in the last
// once for each line of three that it completes.
struct LineMoves {
    MoveList ButterflyMatchProbalility;
    MoveList BombMatchProbalility;
    MoveList StripeMatchProbability;
    MoveList NormalMatchProbability;
};

LineMoves findLineMoves();

// Two specials side by side, else a butterfly with a neighbour drawn at random, else a special to tap.
std::optional<MatchMaker> findPowerMove();

// The best kind of move that there is. Empty when the board needs a shuffle.
MoveList FindNextMovable();

// Three of these cells on which pieces of one colour leave a match one swap away, or none.
CellList findBlockPlace(const CellList& BlocksInSuffle);

}  // namespace puffmere
