/*
 * Gathers the cells that a blast takes, and damages each as it goes. Lines and squares get their
 * cells from the shapes on a bare grid, while a colour scans the whole board; all of them pass
 * each cell through AdddToListIfValid, which decides whether its piece is listed. The lists kept
 * as members last for one step and are shared by its blasts, so beforeStep has to empty them
 * before the next. Lines and squares also add their result to work().matchedBlock, which keeps
 * later blasts from listing those cells again.
 */
#include "board/destruction/blasts.h"

#include "board/destruction/blast_shapes.h"
#include "board/destruction/cell_damage.h"
#include "board/destruction/dimming.h"
#include "board/destruction/waves.h"
#include "board/effects.h"
#include "board/matching/runs.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/objectives/score.h"
#include "board/work_lists.h"

namespace puffmere {
namespace {

constexpr int mysteryScore = 500;
constexpr int planeScore = 200;
constexpr int waveRings = 7;
constexpr float waveRingGap = 0.05f;
constexpr float rayDepth = -2.55f;
constexpr float squareBlastDepth = -7.55f;
constexpr Colour powerBlastColour = Colour::Orange;

KindSet kindsTaken(BlastMode mode, bool isPaidPower) {
    const KindSet usual = mode == BlastMode::SameColour ? kinds::takenByColourBlast : kinds::takenByBlast;
    return isPaidPower ? usual | KindSet{PieceKind::Rock} : usual;
}

std::optional<Axis> lineOf(BlastMode mode) {
    if (mode == BlastMode::Row) return Axis::Row;
    if (mode == BlastMode::Column) return Axis::Column;
    return std::nullopt;
}

// The piece keeps its look for the moment that it has left.
void takeSource(BlockManager* b, CellList& area) {
    // An empty cell can still be the centre of a blast, but has nothing to list.
    if (!b->_Candy) return;
    // As a plain piece it cannot set off its blast once more when the area is destroyed. Its
    // colour stays, for the effects that are shown afterwards.
    b->_Candy->kind = PieceKind::Plain;
    area.push_back(b);
}

std::string rayColour(const Ref<Piece>& piece) {
    // A blast may start from an empty cell, and its ray then takes a fixed colour.
    if (!piece) return std::to_string(number(Colour::Blue));
    return piece->family == Family::Balloon ? std::to_string(number(piece->colour)) : "rainbow";
}

void showRay(const BlockManager& cell, Axis axis) {
    Object& ray = spawnEffect("Effects/Blasts/Ray", cell.worldPosition() + Vec3(0, 0, rayDepth),
                              {{"colour", rayColour(cell._Candy)}});
    ray.rotation = axis == Axis::Column ? 90 : 0;
    dimming().BlackBgAnim();
}

void showSquareBlast(BlockManager* centre, Colour colour) {
    spawnEffect("Effects/Blasts/Square", {Vec2(centre->worldPosition()), squareBlastDepth}, coloured(colour));
    for (int ring = 1; ring <= waveRings; ++ring) {
        // The first ring starts at once and the seventh after 6 * 0.05 = 0.3 s, so the wave runs
        // outwards.
        const float delay = waveRingGap * static_cast<float>(ring - 1);
        waveEffect(centre, Axis::Column, ring, delay);
        waveEffect(centre, Axis::Row, ring, delay);
    }
}

}  // namespace

void Blasts::beforeStep() {
    // A cell left in here would be passed over by the blasts of the next step, for damage as well
    // as for its piece.
    checkedForAdding.clear();
    chkedForBirdBrk.clear();
    colsWithRays.clear();
    rowsWithRays.clear();
}

void Blasts::AdddToListIfValid(BlockManager* block, CellList& CurrentList, BlastMode mode, bool isPaidPower) {
    // This guard covers all blasts of the step, so where two of them cross, the cell is damaged
    // once and in the mode of the first.
    if (!checkedForAdding.add(block)) return;
    const bool takes = block->holdsFree(kindsTaken(mode, isPaidPower)) && !work().matchedBlock.contains(block);
    // The source of the blast is already in the list, so add refuses it here and it earns no
    // score.
    if (takes && CurrentList.add(block)) {
        if (block->holds(PieceKind::Mystery)) score().AddScore(mysteryScore);
        if (block->holds(PieceKind::Plane)) score().AddScore(planeScore);
    }
    // The damage does not depend on whether the piece is taken: an empty cell, or one that is
    // already matched, is hit too.
    cellDamage().DowngradeBlockEnergy(block, false, HitSource::Blast, lineOf(mode));
}

CellList Blasts::GetEntireLineByBlock(BlockManager* b, LineShape Direction, bool inGamePower, bool isPaidPower) {
    CellList area;
    if (!b) return area;
    if (!inGamePower) takeSource(b, area);

    const auto lines = [&](Axis axis, std::initializer_list<BlockManager*> through) {
        for (BlockManager* cell : through) {
            // At the edge of the board a neighbour is null, so three columns fired from the first
            // column become two.
            if (cell) getLine(cell, axis, area, isPaidPower);
        }
    };
    switch (Direction) {
        case LineShape::Column: lines(Axis::Column, {b}); break;
        case LineShape::Row: lines(Axis::Row, {b}); break;
        case LineShape::RowAndColumn:
            lines(Axis::Column, {b});
            lines(Axis::Row, {b});
            break;
        case LineShape::ThreeColumns: lines(Axis::Column, {b, b->_LeftAdjacentBlock, b->_RightAdjacentBlock}); break;
        case LineShape::ThreeRows: lines(Axis::Row, {b->_UpAdjacentBlock, b->_DownAdjacentBlock, b}); break;
        case LineShape::Diagonals: getCrossLines(b, area, isPaidPower); break;
    }
    // This waits until the area is complete, so that the test in AdddToListIfValid sees only what
    // was matched before this blast.
    work().matchedBlock.addAll(area);
    return area;
}

void Blasts::getLine(BlockManager* b, Axis axis, CellList& area, bool isPaidPower) {
    const bool isRow = axis == Axis::Row;
    // add tells whether the row or column is new in this step. A second blast along it shows no
    // other ray, but still walks its cells.
    if (isRow ? rowsWithRays.add(b->_RowID) : colsWithRays.add(b->_ColumnID)) showRay(*b, axis);
    for (const int way : {-1, 1}) {
        // Both walks begin at the cell itself; the second time, checkedForAdding drops it.
        walk(b, isRow ? CellPos{0, way} : CellPos{way, 0}, isRow ? BlastMode::Row : BlastMode::Column, area,
             isPaidPower);
    }
    waveEffect(b, axis, 1, 0);
}

void Blasts::getCrossLines(BlockManager* b, CellList& area, bool isPaidPower) {
    for (const CellPos step : {CellPos{-1, -1}, CellPos{1, 1}, CellPos{-1, 1}, CellPos{1, -1}}) {
        walk(b, step, BlastMode::Area, area, isPaidPower);
    }
}

void Blasts::walk(BlockManager* b, CellPos step, BlastMode mode, CellList& area, bool isPaidPower) {
    // rayCells calls the shelter test for the whole ray before the loop below damages anything, so
    // glass that breaks under this ray still ends it.
    const BlastGround ground{grid().TotalRowCount, grid().TotalColumnCount,
                             [this](CellPos pos) { return checkForPrincessBlocking(grid().at(pos)); }};
    for (const CellPos pos : rayCells(ground, b->pos(), step))
        AdddToListIfValid(grid().at(pos), area, mode, isPaidPower);
}

bool Blasts::checkForPrincessBlocking(BlockManager* b) {
    // The glass must be noted while it still stands. Once broken it is no princess block any more,
    // and only this list lets it stop the other lines of the step.
    if (cellGroups().isPrincessBlock(b, false)) chkedForBirdBrk.add(b);
    return chkedForBirdBrk.contains(b);
}

CellList Blasts::GetSquareMatrix(BlockManager* b, int MatrixSize, bool isBlastParticle, bool destroySelf,
                                 bool inGamePower, bool isPaidPower) {
    CellList area;
    if (!b) return area;
    // Without destroySelf the piece in the centre is judged like its neighbours, and keeps its
    // kind.
    if (destroySelf && !inGamePower) takeSource(b, area);
    if (isBlastParticle) showSquareBlast(b, b->_Candy && !inGamePower ? b->_Candy->colour : powerBlastColour);
    dimming().BlackBgAnimForBlast();

    const BlastGround ground{grid().TotalRowCount, grid().TotalColumnCount,
                             [](CellPos pos) { return cellGroups().isPrincessBlock(grid().at(pos), false); }};
    for (const CellPos pos : squareCells(ground, b->pos(), MatrixSize)) {
        AdddToListIfValid(grid().at(pos), area, BlastMode::Area, isPaidPower);
    }
    work().matchedBlock.addAll(area);
    return area;
}

CellList Blasts::GetAllSameTypedObject(Colour colour) {
    CellList area;
    findAndAddSameInList(area, colour);
    return area;
}

CellList Blasts::GetAllSameTypedObject(BlockManager* block) {
    if (!block || !block->_Candy) return {};
    block->_Candy->kind = PieceKind::Plain;
    block->_Candy->family = Family::Balloon;
    // The braces put the cell in twice, which add would refuse. The scan below meets the cell
    // again and damages it, but does not list it a third time.
    CellList area{block, block};
    findAndAddSameInList(area, block->_Candy->colour);
    return area;
}

void Blasts::findAndAddSameInList(CellList& area, Colour colour) {
    for (BlockManager* cell : grid().cells()) {
        // This test comes first, so that cells of another colour are neither damaged nor marked as
        // judged.
        if (AddToListIfValidAndMatch(cell, colour, kinds::takenWithColour)) {
            AdddToListIfValid(cell, area, BlastMode::SameColour, false);
        }
    }
}

}  // namespace puffmere
