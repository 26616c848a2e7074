// Boards for the tests of matching, and a look at them between the burst and the fall.
#pragma once

#include "board/move_state.h"
#include "support/board_fixture.h"

namespace puffmere {

// A square of the colours 4 to 7 without a line or a move, with some cells replaced.
inline std::string fieldWith(const std::map<CellPos, std::string>& words, int size = 7) {
    std::string picture;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const auto given = words.find({row, column});
            picture += (given == words.end() ? std::to_string(4 + (2 * row + column) % 4) : given->second) + " ";
        }
        picture += "/";
    }
    return picture;
}

// Calls `look` in every frame until pieces begin to fall, and gives its last answer.
template <class Look>
auto beforeTheFall(Look look) {
    auto seen = look();
    const auto falls = [&] {
        if (moveState().continuesMatches > 0) return true;
        seen = look();
        return false;
    };
    EXPECT_TRUE(runUntil(falls)) << "nothing fell";
    return seen;
}

inline int countOf(KindSet set) {
    return static_cast<int>(grid().cellsWhere([set](const BlockManager* cell) { return cell->holds(set); }).size());
}

inline std::string wallText(CellPos first, CellPos second) {
    const auto number = [](const std::string& name, int value) { return tag(name, std::to_string(value)); };
    return tag("Stick", number("Block1Row", first.row) + number("Block1Col", first.column) +
                            number("Block2Row", second.row) + number("Block2Col", second.column) +
                            tag("IsBreakable", "False"));
}

}  // namespace puffmere
