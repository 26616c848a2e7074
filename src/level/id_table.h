// Tables that turn the numbers of a level document into pieces.
#pragma once

#include <optional>
#include <span>

#include "level/piece_kind.h"

namespace puffmere {

// How many consecutive numbers a row stands for.
enum class IdSpan {
    One,
    PerColour,         // seven: blue to pink
    AnyThenPerColour,  // eight: no colour named, then blue to pink
};

struct IdRow {
    int first = 0;
    PieceKind kind = PieceKind::Plain;
    IdSpan span = IdSpan::One;
    PieceVariant variant = PieceVariant::None;
};

constexpr std::optional<PieceSpec> lookUp(std::span<const IdRow> table, int id) {
    for (const IdRow& row : table) {
        if (id < row.first) continue;
        const int offset = id - row.first;
        const int firstColour = row.span == IdSpan::PerColour ? 1 : 0;
        const int lastColour = row.span == IdSpan::One ? 0 : colourCount;
        if (offset <= lastColour - firstColour) {
            return PieceSpec{row.kind, static_cast<Colour>(firstColour + offset), row.variant};
        }
    }
    return std::nullopt;
}

}  // namespace puffmere
