// Single hits on a board that was built and left standing.
#pragma once

#include "board/destruction/cell_damage.h"
#include "board/destruction/destruction.h"
#include "board/model/piece_factory.h"
#include "board/move_state.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "support/board_fixture.h"

namespace puffmere {

// What the action earns in a resolution step of its own.
inline int pointsFor(const std::function<void()>& action) {
    moveState().beginStep();
    const int before = score().levelScore;
    action();
    return score().levelScore - before;
}

inline void destroyAt(int row, int column, int specialCase = 0) {
    destruction().start(destruction().DestroyThisCandy(cellAt(row, column), specialCase));
}

// The damage of a match in that cell; its piece stays.
inline void matchAt(int row, int column) {
    cellDamage().DowngradeBlockEnergy(cellAt(row, column), true, HitSource::Match);
}

inline Ref<Piece> make(int row, int column, PieceSpec spec, PieceOptions options = {}) {
    pieceFactory().Generate(cellAt(row, column), spec, options);
    return pieceAt(row, column);
}

}  // namespace puffmere
