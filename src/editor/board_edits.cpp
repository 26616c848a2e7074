/*
 * Edits a level draft in place and works out which cells its sticks, birds and rings take. The
 * cells and pieces grids must keep the same size, so adding or removing a row or column goes
 * through one resize, which also drops sticks and frees teleport slots left off the board. Sticks
 * and cages hold their coordinates as text, so the code parses them at each use and treats text
 * that is no number as nothing placed. An edit that can be refused returns the message and leaves
 * the draft alone; an empty optional means it ran. The resets take values from a fresh draft or
 * write them out.
 */
#include "editor/board_edits.h"

#include <fmt/format.h>

#include "level/bird_shapes.h"
#include "prelude/parse.h"

namespace puffmere::editor {
namespace {

// Copies the part that both sizes share, anchored at the top left, so a grid grows and shrinks at
// its bottom and right. Going from 9 x 9 to 8 x 9 copies rows 0 to 7 and loses row 8.
CodeGrid resized(const CodeGrid& grid, int rows, int columns, int fill) {
    CodeGrid bigger = openGrid(rows, columns, fill);
    for (int row = 0; row < std::min(rows, grid.rows); ++row) {
        for (int column = 0; column < std::min(columns, grid.columns); ++column)
            bigger.at(row, column) = grid.at(row, column);
    }
    return bigger;
}

// Both size checks come before the first change, so a refused size leaves the draft as it was.
std::optional<std::string> resize(LevelDraft& draft, int rows, int columns) {
    if (rows > largestBoardSide || columns > largestBoardSide)
        return fmt::format("A board has at most {} rows and {} columns.", largestBoardSide, largestBoardSide);
    if (rows < 1 || columns < 1) return "A board keeps at least one row and one column.";
    // The cells go first because the checks below ask draft.cells for the new bounds. The fills
    // match those of newLevel, so an added row looks like a row of a new board.
    draft.cells = resized(draft.cells, rows, columns, 46);
    draft.pieces = resized(draft.pieces, rows, columns, 0);
    // Both ends have to lie on the new board. When nine rows become eight, a stick from row 7 to
    // row 8 goes and one from row 6 to row 7 stays.
    std::erase_if(draft.sticks, [&](const Stick& stick) {
        for (const auto& [row, column] : {std::pair{stick.row1, stick.column1}, std::pair{stick.row2, stick.column2}}) {
            const std::optional<int> r = parseInt(row), c = parseInt(column);
            // An end that is no number counts as off the board, so such a stick goes even when the
            // board grows.
            if (!r || !c || !draft.cells.contains(*r, *c)) return true;
        }
        return false;
    });
    // A slot is emptied, not erased: its place in the list is the teleport's number, and erasing
    // it would renumber the ones behind it.
    for (std::optional<CellPos>& slot : draft.teleports) {
        if (slot && !draft.cells.contains(slot->row, slot->column)) slot.reset();
    }
    return std::nullopt;
}

// An end that is no number parses to an empty optional and equals no cell. The order of the ends
// counts, so a stick stored from the lower cell to the upper one does not match.
bool sameCells(const Stick& stick, CellPos first, CellPos second) {
    return parseInt(stick.row1) == first.row && parseInt(stick.column1) == first.column &&
           parseInt(stick.row2) == second.row && parseInt(stick.column2) == second.column;
}

// Does not look at the bounds: from row 8 of nine, Axis::Row gives row 9, which callers that write
// must test.
CellPos neighbour(CellPos cell, Axis axis) {
    return axis == Axis::Row ? CellPos{cell.row + 1, cell.column} : CellPos{cell.row, cell.column + 1};
}

}  // namespace

// The new row comes last, so coordinates already stored in sticks, cages and teleports still name
// the same cells.
std::optional<std::string> addRow(LevelDraft& draft) {
    return resize(draft, draft.cells.rows + 1, draft.cells.columns);
}
std::optional<std::string> addColumn(LevelDraft& draft) {
    return resize(draft, draft.cells.rows, draft.cells.columns + 1);
}
// Takes the last row. Birds, rings and other placements keep their coordinates, and the parts that
// are off the board are left out when their cells are worked out.
std::optional<std::string> removeRow(LevelDraft& draft) {
    return resize(draft, draft.cells.rows - 1, draft.cells.columns);
}
std::optional<std::string> removeColumn(LevelDraft& draft) {
    return resize(draft, draft.cells.rows, draft.cells.columns - 1);
}

void toggleTeleport(LevelDraft& draft, CellPos cell) {
    const auto slot = std::ranges::find(draft.teleports, std::optional(cell));
    if (slot != draft.teleports.end()) {
        slot->reset();
        return;
    }
    // The lowest empty slot is filled before the list grows. With slot 2 of three empty, the new
    // cell becomes number 2 and the others keep 1 and 3.
    const auto freed = std::ranges::find_if(draft.teleports, [](const auto& slot) { return !slot; });
    if (freed != draft.teleports.end())
        *freed = cell;
    else
        draft.teleports.push_back(cell);
}

int teleportNumber(const LevelDraft& draft, CellPos cell) {
    const auto slot = std::ranges::find(draft.teleports, std::optional(cell));
    return slot == draft.teleports.end() ? 0 : int(slot - draft.teleports.begin()) + 1;
}

// The pointer leads into draft.sticks, so it holds only until that list changes.
const Stick* stickAt(const LevelDraft& draft, CellPos cell, Axis axis) {
    const CellPos other = neighbour(cell, axis);
    const auto found =
        std::ranges::find_if(draft.sticks, [&](const Stick& stick) { return sameCells(stick, cell, other); });
    return found == draft.sticks.end() ? nullptr : &*found;
}

std::optional<std::string> toggleStick(LevelDraft& draft, CellPos cell, Axis axis, bool breakable, int breakCount) {
    const CellPos other = neighbour(cell, axis);
    // The neighbour needs its own test, since a cell on the last row or column is on the board
    // while the cell after it is not.
    if (!draft.cells.contains(other.row, other.column) || !draft.cells.contains(cell.row, cell.column))
        return "A stick joins two cells of the board.";
    const Stick* existing = stickAt(draft, cell, axis);
    // Has to be read before the erase, which ends the life of what `existing` points to. The break
    // count is not compared, so pressing a breakable stick again with another count takes it away.
    const bool wasSameKind = existing && existing->breakable == breakable;
    // The distance from the start of the list's storage is the stick's index.
    if (existing) draft.sticks.erase(draft.sticks.begin() + (existing - draft.sticks.data()));
    if (wasSameKind) return std::nullopt;
    // The pressed cell is stored first and its neighbour second, the order that sameCells looks
    // for. A stick that cannot break stores "0" whatever count was passed.
    draft.sticks.push_back({std::to_string(cell.row), std::to_string(cell.column), std::to_string(other.row),
                            std::to_string(other.column), breakable, breakable ? std::to_string(breakCount) : "0"});
    return std::nullopt;
}

void resetLevel(LevelDraft& draft) {
    // Needs newLevel and not a plain draft, because the filled grids copied below are made there.
    const LevelDraft fresh = newLevel();
    LevelDraft& d = draft;
    // The mystery objects and the colour sucker.
    d.posMystery = fresh.posMystery;
    d.negMystery = fresh.negMystery;
    d.posMysteryChance = d.negMysteryChance = "-1";
    d.useSuckingObject = false;
    // A new board of nine by nine.
    d.cells = fresh.cells;
    d.pieces = fresh.pieces;
    d.teleports.clear();
    d.moves = true;
    d.colours = fresh.colours;
    d.movesOrTime = fresh.movesOrTime;
    d.stars = fresh.stars;
    // Pointers to members let one loop set fifteen text fields. resetCandyLayer lists the same
    // fifteen in another order, so a new counter that both resets should clear belongs in both
    // lists.
    for (std::string LevelDraft::* counter :
         {&LevelDraft::bubbleFishMove, &LevelDraft::colorGeneratorCount, &LevelDraft::beetleMoveCount,
          &LevelDraft::rocketDir, &LevelDraft::posBugMove, &LevelDraft::negBugMove, &LevelDraft::spiderMove,
          &LevelDraft::extraMove, &LevelDraft::extraTime, &LevelDraft::rockMove, &LevelDraft::lockCounter,
          &LevelDraft::dartCounter, &LevelDraft::surprisePowerCount, &LevelDraft::colorBlastCount,
          &LevelDraft::counterObjCount})
        d.*counter = "0";
    // The powers, what comes from the top and the colours by move.
    d.surprisePowers = fresh.surprisePowers;
    d.fromTop = false;
    d.top = fresh.top;
    d.spidersFromTop = d.spider.on = d.bubbleFishFromTop = false;
    d.topMoving.on = d.bottomMoving.on = d.onBoardReverse = false;
    d.byMove = false;
    d.windowCount = fresh.windowCount;
    d.windowEnds = fresh.windowEnds;
    d.shortColourForm = false;
    d.windows = fresh.windows;
    // The objectives and what is placed for them.
    d.objectives = fresh.objectives;
    d.ringsUsed = false;
    // Empty cages are marked custom, so a size typed later is read as an outline number and not as
    // a count of rows.
    d.birds = d.rings = std::vector<Cage>(placementSlots, Cage{.custom = true});
    d.gummies = d.shells = d.areas = Placements();
    d.areaPowers = fresh.areaPowers;
    d.fillBirds = d.doubleLayerBirds = false;
    d.birdsAreObjective = true;
    d.targetScore = "1000";
    d.movingObjBottomExitCol = d.movingObjTopExitCol = "";
    d.targetIngredient = d.ingredientExitCol = d.ingredientEntryCol = "";
    d.orders = fresh.orders;
    d.orderSequence = fresh.orderSequence;
    d.orderChances = fresh.orderChances;
    d.powerChargerCounters = d.powerChargerPowers = "";
    // Sticks, moving rows and columns, the on-fire rule and the double counter boxes.
    d.sticks.clear();
    d.swipeRows = d.swipeColumns = Swipes();
    d.onFire = 0;
    d.swipesByMove = true;
    d.totalMatchForOnFire = "0";
    d.doubleCounter = fresh.doubleCounter;
    d.doubleCounterSequence = fresh.doubleCounterSequence;
}

void resetObjectives(LevelDraft& draft) {
    // A plain draft is enough, as no grid is copied from it. The board, its pieces, sticks and
    // teleports stay, and so do the gummies, shells and areas.
    const LevelDraft fresh;
    draft.objectives = fresh.objectives;
    draft.byMove = false;
    draft.windowCount = fresh.windowCount;
    draft.windowEnds = fresh.windowEnds;
    draft.shortColourForm = false;
    draft.windows = fresh.windows;
    draft.birds = draft.rings = std::vector<Cage>(placementSlots, Cage{.custom = true});
    draft.ringsUsed = false;
    draft.fillBirds = fresh.fillBirds;
    draft.birdsAreObjective = fresh.birdsAreObjective;
    draft.doubleLayerBirds = fresh.doubleLayerBirds;
    draft.targetScore = "1000";
    draft.targetIngredient = draft.ingredientExitCol = draft.ingredientEntryCol = "";
    draft.orders = fresh.orders;
    draft.orderSequence = fresh.orderSequence;
    draft.orderChances = fresh.orderChances;
    draft.onFire = 0;
    draft.totalMatchForOnFire = fresh.totalMatchForOnFire;
}

namespace {

// The cells of a placement's box, row by row, that lie on the board.
std::vector<CellPos> boxCells(const LevelDraft& draft, CellPos anchor, int rows, int columns) {
    std::vector<CellPos> cells;
    // Cells past the edge are left out, not moved inward: a 2 x 2 box at row 8, column 8 of a 9 x
    // 9 board gives one cell. A size of zero or less gives none.
    for (int row = anchor.row; row < anchor.row + rows; ++row) {
        for (int column = anchor.column; column < anchor.column + columns; ++column) {
            if (draft.cells.contains(row, column)) cells.push_back({row, column});
        }
    }
    return cells;
}

// Tells only whether the cage has a readable position. It does not test the board's bounds, which
// is left to the callers.
std::optional<CellPos> anchorOf(const Cage& cage) {
    if (!cage.complete()) return std::nullopt;
    const std::optional<int> row = parseInt(cage.row), column = parseInt(cage.column);
    if (!row || !column) return std::nullopt;
    return CellPos{*row, *column};
}

}  // namespace

std::vector<CagePiece> birdPieces(const LevelDraft& draft, const Cage& bird) {
    const std::optional<CellPos> anchor = anchorOf(bird);
    // sizeRows is an outline's number in a custom cage and a height in a plain one. sizeColumns
    // must be a number in both cases, though an outline makes no use of it; setCageShape fills
    // both.
    const std::optional<int> shape = parseInt(bird.sizeRows), columns = parseInt(bird.sizeColumns);
    if (!anchor || !shape || !columns) return {};
    std::vector<CellPos> cells;
    // Stays false for a plain box, so the flip flag of such a cage has no effect.
    bool canMirror = false;
    if (!bird.custom) {
        cells = boxCells(draft, *anchor, *shape, *columns);
    } else if (isBirdShape(*shape)) {
        const BirdShape& outline = birdShape(*shape);
        canMirror = outline.canMirror;
        for (const BirdShape::Cell& cell : outline.cells) {
            // Each cell is tested by itself, so a bird whose anchor is off the board still gets
            // the cells that fall on it. A ring in that position gets none.
            const CellPos at{anchor->row + cell.offset.row, anchor->column + cell.offset.column};
            if (draft.cells.contains(at.row, at.column)) cells.push_back(at);
        }
    }
    std::vector<CagePiece> pieces;
    pieces.reserve(cells.size());
    // Numbering follows the cut. A 2 x 3 box at column 7 of nine keeps two cells in each row,
    // numbered 1, 2 and 3, 4, where the whole box would have 1 to 6.
    for (std::size_t i = 0; i < cells.size(); ++i) pieces.push_back({cells[i], int(i) + 1, false});
    if (!bird.flip || !canMirror) return pieces;
    // A mirrored cage keeps its cells and takes the pieces of each of its rows in reverse order.
    for (auto first = pieces.begin(); first != pieces.end();) {
        // Finds the end of the current row, which works only while the cells of a row stand next
        // to each other in the list.
        const auto last =
            std::find_if(first, pieces.end(), [&](const CagePiece& p) { return p.cell.row != first->cell.row; });
        // Both ends close in and swap numbers, not cells: 1, 2, 3 becomes 3, 2, 1. In a row of odd
        // length the two meet in the middle, and the second test skips that swap.
        for (auto a = first, b = last; a < b; ++a) {
            --b;
            if (a < b) std::swap(a->piece, b->piece);
        }
        for (auto p = first; p != last; ++p) p->mirrored = true;
        first = last;
    }
    return pieces;
}

std::vector<CellPos> ringCells(const LevelDraft& draft, const Cage& ring) {
    const std::optional<CellPos> anchor = anchorOf(ring);
    const std::optional<int> shape = parseInt(ring.sizeRows), columns = parseInt(ring.sizeColumns);
    if (!anchor || !shape || !columns || !draft.cells.contains(anchor->row, anchor->column)) return {};
    if (!ring.custom) return boxCells(draft, *anchor, *shape, *columns);
    if (*shape < 1 || *shape > 3) return {};  // there is no such ring
    // Outlines 1 and 2 both cover 2 x 2 cells and outline 3 covers 3 x 3, before boxCells cuts
    // them at the edge.
    const int side = *shape == 3 ? 3 : 2;
    return boxCells(draft, *anchor, side, side);
}

// The text is stored as typed. Until it is a number, birdPieces and ringCells return nothing for
// the cage.
void setCageShape(Cage& cage, const std::string& shape) {
    cage.sizeRows = cage.sizeColumns = shape;
    cage.custom = true;
}

void settleBirdFlips(LevelDraft& draft) {
    for (Cage& bird : draft.birds) {
        const std::optional<int> shape = parseInt(bird.sizeRows);
        // birdShape is asked only after isBirdShape has accepted the number. A half typed shape
        // that names no outline keeps its flag.
        if (bird.custom && shape && isBirdShape(*shape) && !birdShape(*shape).canMirror) bird.flip = false;
    }
}

void resetBirds(LevelDraft& draft) {
    // The new cage is built in full before it is assigned, so the flag is still read from the old
    // one.
    for (Cage& bird : draft.birds) bird = {.custom = true, .flip = bird.flip};
}

void resetRings(LevelDraft& draft) { draft.rings = std::vector<Cage>(placementSlots, Cage{.custom = true}); }

void resetMovingObjects(LevelDraft& draft) {
    draft.topMoving.on = draft.bottomMoving.on = draft.onBoardReverse = false;
    draft.movingObjTopExitCol.clear();
    draft.movingObjBottomExitCol.clear();
}

void resetCandyLayer(LevelDraft& draft) {
    // Sized from the cells and not from largestBoardSide, so that both grids still match on a
    // smaller board.
    draft.pieces = openGrid(draft.cells.rows, draft.cells.columns, 0);
    for (std::string LevelDraft::* counter :
         {&LevelDraft::rocketDir, &LevelDraft::posBugMove, &LevelDraft::negBugMove, &LevelDraft::spiderMove,
          &LevelDraft::bubbleFishMove, &LevelDraft::colorGeneratorCount, &LevelDraft::beetleMoveCount,
          &LevelDraft::extraMove, &LevelDraft::extraTime, &LevelDraft::rockMove, &LevelDraft::lockCounter,
          &LevelDraft::dartCounter, &LevelDraft::surprisePowerCount, &LevelDraft::colorBlastCount,
          &LevelDraft::counterObjCount})
        draft.*counter = "0";
    const LevelDraft fresh;
    draft.surprisePowers = fresh.surprisePowers;
    draft.fromTop = false;
    draft.top = fresh.top;
}

// Both grids are made at the same size, the pairing that the other edits keep up.
LevelDraft newLevel() {
    LevelDraft draft;
    draft.cells = openGrid(largestBoardSide, largestBoardSide, 46);
    draft.pieces = openGrid(largestBoardSide, largestBoardSide, 0);
    return draft;
}

}  // namespace puffmere::editor
