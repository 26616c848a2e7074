// The board's cells, centred on the board object's origin. Row 0 is the top row, column 0 the left column.
#pragma once

#include "board/model/block_manager.h"

namespace puffmere {

class Grid : public Record {
public:
    void setUp(const LevelDocument& document) override;

    // Throws beyond the grid, where `find` gives null.
    BlockManager* at(int row, int column) const;
    BlockManager* at(CellPos pos) const { return at(pos.row, pos.column); }
    BlockManager* find(int row, int column) const;
    BlockManager* find(CellPos pos) const { return find(pos.row, pos.column); }
    CellList at(std::span<const CellPos> positions) const;

    // Row by row, gaps included.
    const CellList& cells() const { return _BlockList; }
    CellList row(int index) const;
    // From the top; made once, with the board.
    const CellList& column(int index) const { return columns_.at(static_cast<std::size_t>(index)); }
    CellList line(Axis axis, int index) const { return axis == Axis::Row ? row(index) : column(index); }

    template <class Test>
    CellList cellsWhere(Test test) const {
        CellList found;
        std::ranges::copy_if(_BlockList, std::back_inserter(found), test);
        return found;
    }

    // Null for a piece that is not on the board.
    BlockManager* GetBlockFromCandy(const Ref<Piece>& piece) const;
    // The cell under a point of the world, if any.
    BlockManager* cellAt(Vec2 world) const;

    int TotalRowCount = 0;
    int TotalColumnCount = 0;

private:
    Vec2 CalculatedFirstPoint() const;
    void GetAdjacentJellys(BlockManager& cell) const;

    std::vector<BlockManager> storage_;
    CellList _BlockList;
    std::vector<CellList> columns_;
};

inline Grid& grid() { return record<Grid>(); }

}  // namespace puffmere
