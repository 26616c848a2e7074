// The cells that a special's blast takes.
#pragma once

#include "board/record.h"
#include "level/colour.h"

namespace puffmere {

enum class LineShape { Column = 1, Row = 2, RowAndColumn = 3, ThreeColumns = 4, ThreeRows = 5 };

class Blasts : public Record {
public:
    CellList GetEntireLineByBlock(BlockManager* b, LineShape Direction, bool inGamePower, bool isPaidPower);
    CellList GetSquareMatrix(BlockManager* b, int MatrixSize, bool isBlastParticle, bool destroySelf, bool inGamePower,
                             bool isPaidPower);
    CellList GetAllSameTypedObject(Colour colour);
};

inline Blasts& blasts() { return record<Blasts>(); }

}  // namespace puffmere
