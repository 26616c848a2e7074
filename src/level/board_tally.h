// What a level's starting board holds.
#pragma once

#include <optional>

#include "level/order_id.h"
#include "level/piece_kind.h"

namespace puffmere {

struct BoardLayout;

// A piece code on a cell that takes no piece makes none.
int countPieces(const BoardLayout& board, PieceKind kind);

int jellyLayers(const BoardLayout& board);
int stoneLayers(const BoardLayout& board);

// For the orders that can ask for everything of their kind on the board.
std::optional<int> countOnBoard(const BoardLayout& board, OrderId order);

}  // namespace puffmere
