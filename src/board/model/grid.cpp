/*
 * Lays the level's cells out in the scene and answers lookups by position, by piece and by point
 * in the world. `storage_` owns the cells, while the cell list, the neighbour links and the
 * columns hold pointers into it. `setUp` has to come first, since the lookups use the sizes and
 * lists that it fills.
 */
#include "board/model/grid.h"

#include "board/game_process.h"
#include "level/level_document.h"

namespace puffmere {

void Grid::setUp(const LevelDocument& document) {
    const BoardLayout& layout = document.board;
    TotalRowCount = layout.rows;
    TotalColumnCount = layout.columns;
    const Vec2 first = CalculatedFirstPoint();

    // Sized in one go before pointers to its elements are handed out: growing it later could move
    // the cells and leave those pointers dangling.
    storage_.resize(layout.cells.size());
    for (std::size_t index = 0; index < storage_.size(); ++index) {
        const auto [row, column] = layout.posOf(index);
        BlockManager& cell = storage_[index];
        cell._RowID = row;
        cell._ColumnID = column;
        cell._BlockType = layout.cells[index].code;
        cell._Block = instantiate("Cells/Block", gameProcess()._BlockRoot);
        cell._Block->name = fmt::format("{}_{}", row, column);
        cell._Block->setXY(first + Vec2(column, -row) * ObjectBaseScale);
        if (layout.cells[index].occupant == CellOccupant::None) cell.refreshLook();
        _BlockList.push_back(&cell);
    }
    // Needs the whole cell list, because `find` reads it for the neighbours to the right and
    // below.
    for (BlockManager& cell : storage_) GetAdjacentJellys(cell);
    columns_.resize(static_cast<std::size_t>(TotalColumnCount));
    for (int column = 0; column < TotalColumnCount; ++column) {
        for (int row = 0; row < TotalRowCount; ++row)
            columns_[static_cast<std::size_t>(column)].push_back(at(row, column));
    }

    // New pieces wait out of sight above the top row.
    gameProcess().gameBoard->child("MaskObject").position.y = first.y + ObjectBaseScale / 2;
}

Vec2 Grid::CalculatedFirstPoint() const {
    // Puts the middle of the grid on the origin: 9 columns and 7 rows start at (-4, 3) cell sizes,
    // so column 4 of row 3 lies at (0, 0).
    return Vec2(1 - TotalColumnCount, TotalRowCount - 1) * ObjectBaseScale / 2.f;
}

void Grid::GetAdjacentJellys(BlockManager& cell) const {
    const auto beside = [&](int down, int right) { return find(cell.pos() + CellPos{down, right}); };
    cell._LeftAdjacentBlock = beside(0, -1);
    cell._RightAdjacentBlock = beside(0, 1);
    cell._DownAdjacentBlock = beside(1, 0);
    cell._UpAdjacentBlock = beside(-1, 0);
    cell._LeftUpperAdjacentBlock = beside(-1, -1);
    cell._RightUpperAdjacentBlock = beside(-1, 1);
    cell._LeftDownAdjacentBlock = beside(1, -1);
    cell._RightDownAdjacentBlock = beside(1, 1);
    for (BlockManager* neighbour :
         {cell._LeftAdjacentBlock, cell._RightAdjacentBlock, cell._DownAdjacentBlock, cell._UpAdjacentBlock}) {
        if (neighbour) cell._AdjacentBlocks.push_back(neighbour);
    }
}

BlockManager* Grid::find(int row, int column) const {
    // Both indices are tested, as the flat index alone would turn column 9 of row 0, on a board of
    // 9 columns, into the first cell of row 1.
    if (row < 0 || row >= TotalRowCount || column < 0 || column >= TotalColumnCount) return nullptr;
    return _BlockList[static_cast<std::size_t>(row) * TotalColumnCount + column];
}

BlockManager* Grid::at(int row, int column) const {
    if (BlockManager* cell = find(row, column)) return cell;
    throw std::out_of_range(fmt::format("the board has no cell {}_{}", row, column));
}

CellList Grid::at(std::span<const CellPos> positions) const {
    CellList found;
    for (const CellPos pos : positions) found.push_back(at(pos));
    return found;
}

CellList Grid::row(int index) const {
    CellList found;
    for (int column = 0; column < TotalColumnCount; ++column) found.push_back(at(index, column));
    return found;
}

BlockManager* Grid::GetBlockFromCandy(const Ref<Piece>& piece) const {
    // Without this test a null piece would match the first cell that holds none.
    if (!piece) return nullptr;
    const auto found = std::ranges::find(_BlockList, piece, &BlockManager::_Candy);
    return found == _BlockList.end() ? nullptr : *found;
}

BlockManager* Grid::cellAt(Vec2 world) const {
    const Vec2 onBoard = gameProcess()._BlockRoot->worldTransform().inverse().point(world);
    // Rounding picks the nearest cell centre: an offset of (0.6, -1.2) steps becomes (1, -1),
    // which is row 1, column 1.
    const Vec2 steps = glm::round((onBoard - CalculatedFirstPoint()) / ObjectBaseScale);
    return find(static_cast<int>(-steps.y), static_cast<int>(steps.x));
}

}  // namespace puffmere
