/*
 * Works out which cells a blast reaches from its start, the board's size and the shelters test
 * alone; it changes no board. Rays and the squares of three and five stop behind a sheltering
 * cell, while plain squares are only cut off at the edges. Spread serves a single call, since its
 * list keeps the cells that it has found.
 */
#include "board/destruction/blast_shapes.h"

#include "board/model/work_list.h"

namespace puffmere {
namespace {

// Walks the four arms of a square and the branches that leave them. Each lists its far end before its near one.
class Spread {
public:
    Spread(const BlastGround& ground, int reach) : ground_(ground), reach_(reach) {}

    std::vector<CellPos> from(CellPos centre) {
        cells_.add(centre);
        for (const CellPos step : {CellPos{-1, 0}, CellPos{1, 0}, CellPos{0, -1}, CellPos{0, 1}}) {
            arm(centre + step, step, reach_);
        }
        return cells_;
    }

private:
    void arm(CellPos pos, CellPos step, int length) {
        if (length == 0 || !ground_.contains(pos)) return;
        if (!ground_.shelters(pos)) {
            for (const int way : {-1, 1}) {
                const CellPos across = step.row != 0 ? CellPos{0, way} : CellPos{way, 0};
                // A branch gets the full reach, not what is left of the arm, so that the arms fill
                // a square and not a diamond. Most corners can be reached by two arms: with
                // shelter right above the centre, the cell up and to the left is still found
                // through the left arm.
                branch(pos + across, across, reach_);
            }
            arm(pos + step, step, length - 1);
        }
        cells_.add(pos);
    }

    void branch(CellPos pos, CellPos step, int length) {
        if (length == 0 || !ground_.contains(pos)) return;
        if (!ground_.shelters(pos)) branch(pos + step, step, length - 1);
        cells_.add(pos);
    }

    const BlastGround& ground_;
    int reach_;
    WorkList<CellPos> cells_;
};

// An even square has its extra row below the centre, and its extra column to the right.
std::vector<CellPos> plainSquare(const BlastGround& ground, CellPos centre, int size) {
    // The division rounds towards zero: size 4 gives -1 and so offsets -1 to 2, size 6 gives -2 to
    // 3, and size 7 gives -3 to 3.
    const int first = -(size - 1) / 2;
    std::vector<CellPos> cells;
    for (int row = first; row < first + size; ++row) {
        for (int column = first; column < first + size; ++column) {
            const CellPos pos = centre + CellPos{row, column};
            if (ground.contains(pos)) cells.push_back(pos);
        }
    }
    return cells;
}

}  // namespace

std::vector<CellPos> rayCells(const BlastGround& ground, CellPos from, CellPos step) {
    std::vector<CellPos> cells;
    // The step must not be {0, 0}, or the loop would not end. A start that shelters is listed
    // alone, and one off the board gives an empty list.
    for (CellPos pos = from; ground.contains(pos); pos = pos + step) {
        cells.push_back(pos);
        if (ground.shelters(pos)) break;
    }
    return cells;
}

std::vector<CellPos> squareCells(const BlastGround& ground, CellPos centre, int size) {
    // The reach leaves out the centre: 1 for size 3, and 2 for size 5.
    if (size == 3 || size == 5) return Spread(ground, size / 2).from(centre);
    if (size % 2 == 1 || size == 4 || size == 6) return plainSquare(ground, centre, size);
    return {};
}

}  // namespace puffmere
