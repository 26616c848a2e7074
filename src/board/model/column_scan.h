// The rule of gravity: what drops where in one column. Positions count from the column's top.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "level/cell_code.h"
#include "level/piece_kind.h"

namespace puffmere {

struct ColumnCell {
    CellCode code = CellCode::Plain;
    std::optional<PieceKind> piece;
    bool wallBelow = false;
    bool grouped = false;  // part of a bird's cage or a ring: pieces drop past it
};

struct Drop {
    std::size_t from = 0;
    std::size_t to = 0;

    bool operator==(const Drop&) const = default;
};

struct ColumnScan {
    std::vector<Drop> drops;           // in the order in which to make them
    std::vector<std::size_t> open;     // left empty within reach of new pieces, lowest first
    std::vector<std::size_t> blocked;  // left empty out of reach from above
};

// An empty cell that a piece may come to rest in. A column without one has nothing to scan.
bool canReceive(const ColumnCell& cell);

// The scan stops where it is at the first drop that `allow` refuses.
ColumnScan scanColumn(std::span<const ColumnCell> column, const std::function<bool(Drop)>& allow = {});

// A cheaper guess at whether anything will move, which decides whether the cascade waits for the column.
bool columnHasFall(std::span<const ColumnCell> column);

}  // namespace puffmere
