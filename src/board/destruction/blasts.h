// The cells that a special's blast takes. Asking for an area already damages its cells and shows the blast;
// destroying the pieces is left to the caller.
#pragma once

#include "board/record.h"
#include "level/cell_pos.h"
#include "level/colour.h"

namespace puffmere {

enum class LineShape { Column = 1, Row = 2, RowAndColumn = 3, ThreeColumns = 4, ThreeRows = 5, Diagonals = 6 };

// What reaches a cell. A colour takes fewer kinds than the others; a row or column wears only the walls it crosses.
enum class BlastMode { Area = 0, SameColour = 1, Row = 2, Column = 3 };

class Blasts : public Record {
public:
    // These two add their cells to work().matchedBlock. The piece that fires comes first, and is made plain so that it
    // does not fire again; for a power (`inGamePower`) it is a cell like any other. Only a paid power takes rocks.
    CellList GetEntireLineByBlock(BlockManager* b, LineShape Direction, bool inGamePower, bool isPaidPower);
    CellList GetSquareMatrix(BlockManager* b, int MatrixSize, bool isBlastParticle, bool destroySelf, bool inGamePower,
                             bool isPaidPower);

    // Every balloon of the colour, row by row. These two show nothing and leave matchedBlock alone.
    CellList GetAllSameTypedObject(Colour colour);
    // Makes the cell's piece a plain balloon, and lists the cell twice before the others of its colour.
    CellList GetAllSameTypedObject(BlockManager* block);

    // Damages the cell, and lists it if a blast takes its piece. Each cell is judged once in a step.
    void AdddToListIfValid(BlockManager* block, CellList& CurrentList, BlastMode mode, bool isPaidPower);

    void beforeStep() override;

private:
    void getLine(BlockManager* b, Axis axis, CellList& area, bool isPaidPower);
    void getCrossLines(BlockManager* b, CellList& area, bool isPaidPower);
    void walk(BlockManager* b, CellPos step, BlastMode mode, CellList& area, bool isPaidPower);
    bool checkForPrincessBlocking(BlockManager* b);
    void findAndAddSameInList(CellList& area, Colour colour);

    CellList checkedForAdding;
    CellList chkedForBirdBrk;  // glass that has stopped a line goes on doing so for the step, broken or not
    WorkList<int> colsWithRays;
    WorkList<int> rowsWithRays;
};

inline Blasts& blasts() { return record<Blasts>(); }

}  // namespace puffmere
