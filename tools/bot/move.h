// One thing that a finger can do on the board.
#pragma once

#include <optional>

#include "level/cell_pos.h"

namespace puffmere::bot {

struct Move {
    CellPos from;
    std::optional<CellPos> to;  // none for a tap

    bool operator==(const Move&) const = default;
};

}  // namespace puffmere::bot
