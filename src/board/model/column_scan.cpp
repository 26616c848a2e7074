/*
 * Works out falls from values alone, without moving a piece. The full scan climbs from the bottom
 * with a queue of open places; the cheaper test climbs the same way but keeps only a flag for room
 * below. They share most of their rules, so a change to what falls, receives or stops reaches
 * both.
 */
#include "board/model/column_scan.h"

#include "board/model/code_sets.h"
#include "board/model/kind_sets.h"

namespace puffmere {
namespace {

bool isPlayable(const ColumnCell& cell) { return codes::playable.contains(cell.code); }

bool canFall(const ColumnCell& cell, KindSet fixed) {
    return cell.piece && isPlayable(cell) && !fixed.contains(*cell.piece) && !cell.grouped && !cell.wallBelow;
}

bool emptyCellStops(const ColumnCell& cell) {
    // In a grouped cell the code is borrowed, so pieces drop past it.
    if (codes::solidWhenEmpty.contains(cell.code)) return !cell.grouped;
    if (cell.grouped || cell.code == CellCode::OpenGap || isPlayable(cell)) return cell.wallBelow;
    return true;
}

bool pieceStops(const ColumnCell& cell) {
    // The cell must hold a piece, for its kind is read below without a test.
    const bool covered = cell.code != CellCode::OpenGap && !isPlayable(cell);
    const bool stuck = covered || cell.wallBelow || kinds::fixed.contains(*cell.piece);
    return stuck && !cell.grouped && !kinds::seeThrough.contains(*cell.piece);
}

// Whether the empty cells below this one are out of reach for the pieces above it.
bool stops(const ColumnCell& cell) {
    if (!cell.piece) return emptyCellStops(cell);
    const bool coveredBag = cell.piece == PieceKind::CandyBag && !isPlayable(cell);
    // A wall or a covered bag stops the column even where pieceStops would let pieces by, as in a
    // grouped cell.
    return cell.wallBelow || coveredBag || pieceStops(cell);
}

}  // namespace

bool canReceive(const ColumnCell& cell) { return !cell.piece && isPlayable(cell) && !cell.grouped; }

ColumnScan scanColumn(std::span<const ColumnCell> column, const std::function<bool(Drop)>& allow) {
    ColumnScan scan;
    for (std::size_t position = column.size(); position-- > 0;) {
        const ColumnCell& cell = column[position];
        if (canFall(cell, kinds::fixed) && !scan.open.empty()) {
            // The lowest open place is filled first, and the place just left joins the end of the
            // queue. With pieces at 0 and 1 above empty cells 2 and 3, the drops are 1 to 3 and 0
            // to 2, and 1 and 0 stay open.
            const Drop drop{position, scan.open.front()};
            if (allow && !allow(drop)) break;
            scan.drops.push_back(drop);
            scan.open.erase(scan.open.begin());
            scan.open.push_back(position);
            continue;
        }
        // Comes before the cell itself is queued: an empty cell with a wall below cuts off the
        // places under it, yet can still be filled from above.
        if (stops(cell)) {
            scan.blocked.insert(scan.blocked.end(), scan.open.begin(), scan.open.end());
            scan.open.clear();
        }
        if (canReceive(cell)) scan.open.push_back(position);
    }
    return scan;
}

bool columnHasFall(std::span<const ColumnCell> column) {
    if (column.empty()) return false;
    const ColumnCell& top = column.front();
    if (!top.piece && codes::matchable.contains(top.code)) return !top.wallBelow && !top.grouped;

    bool roomBelow = false;
    for (auto cell = column.rbegin(); cell != column.rend(); ++cell) {
        if (roomBelow && canFall(*cell, kinds::fixedForFallTest)) return true;
        if (cell->piece ? pieceStops(*cell) : emptyCellStops(*cell)) roomBelow = false;
        if (canReceive(*cell)) roomBelow = true;
    }
    return false;
}

}  // namespace puffmere
