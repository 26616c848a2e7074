// What the hazards' tests share.
#pragma once

#include "board/flow/end_of_move.h"
#include "board/move_state.h"
#include "support/board_fixture.h"

namespace puffmere {

// A list of one id, as a level writes it.
inline std::string always(const std::string& list, int id) {
    return tag(list, std::to_string(id)) + tag(list + "Prob", "100");
}

// Ends a counted move in which nothing was matched.
inline void passMove() {
    moveState().setVarBeforeMove();
    finish(endOfMove().afterMove(true, true));
}

inline int countOf(PieceKind kind) {
    return static_cast<int>(grid().cellsWhere([kind](const BlockManager* cell) { return cell->holds(kind); }).size());
}

// The cells' codes, rows joined by "/".
inline std::string codePicture() {
    std::string picture;
    for (const BlockManager* cell : grid().cells()) {
        if (!picture.empty()) picture += cell->_ColumnID == 0 ? "/" : " ";
        picture += std::to_string(number(cell->_BlockType));
    }
    return picture;
}

}  // namespace puffmere
