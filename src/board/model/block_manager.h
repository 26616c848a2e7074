// One cell of the board.
#pragma once

#include "board/model/code_sets.h"
#include "board/model/piece.h"
#include "level/cell_pos.h"

namespace puffmere {

// The distance between the centres of neighbouring cells.
inline constexpr float ObjectBaseScale = 0.79f;

// What the codes Layer1 to Layer6 stand for on a cell.
enum class LayerKind { Balloons, Sticky, Bubble };

struct BlockManager {
    int _RowID = 0;
    int _ColumnID = 0;
    CellCode _BlockType = CellCode::Plain;
    // A piece belongs to its cell from the moment it sets out for it.
    Ref<Piece> _Candy;
    Ref<Object> _Block;

    LayerKind layerKind = LayerKind::Balloons;
    // The codes that come back when a sticky or bubble layer is gone, and when a web is. Goo may lie on a web.
    CellCode formarBlockType = CellCode::Plain;
    CellCode codeUnderWeb = CellCode::Plain;

    // Null beyond the grid; gaps are neighbours like any other cell.
    BlockManager* _LeftAdjacentBlock = nullptr;
    BlockManager* _RightAdjacentBlock = nullptr;
    BlockManager* _DownAdjacentBlock = nullptr;
    BlockManager* _UpAdjacentBlock = nullptr;
    BlockManager* _LeftUpperAdjacentBlock = nullptr;
    BlockManager* _RightUpperAdjacentBlock = nullptr;
    BlockManager* _LeftDownAdjacentBlock = nullptr;
    BlockManager* _RightDownAdjacentBlock = nullptr;
    // Left, right, down, up, as far as they exist. Rules rely on that order: shuffle a copy.
    CellList _AdjacentBlocks;

    CellPos pos() const { return {_RowID, _ColumnID}; }
    Vec2 position() const { return _Block->position; }  // on the board
    Vec3 worldPosition() const { return _Block->worldPosition(); }

    bool isPlayable() const { return codes::playable.contains(_BlockType); }
    bool isMatchable() const { return codes::matchable.contains(_BlockType); }
    bool holds(PieceKind kind) const { return _Candy && _Candy->kind == kind; }
    bool holds(KindSet set) const { return _Candy && set.contains(_Candy->kind); }
    // And nothing covers it.
    bool holdsFree(KindSet set) const { return isPlayable() && holds(set); }
    bool holdsFreeBalloon() const { return holdsFree({PieceKind::Plain}); }

    // These two keep the waiting codes in step with the piece. They move nothing.
    Ref<Piece> release();
    void receive(Ref<Piece> piece);

    // Changes the code and shows it.
    void setCode(CellCode code);
    // Shows the floor, cover and layer object that the code stands for. A web, which may span cells, is left to its
    // spinner, and so are the cells of birds and rings.
    void refreshLook();

    Object& _BlockOuterSprite() const;  // the cover
    Object& _BlockInnerSprite() const;  // the floor
    // The bunch of balloons, goo or bubble over the piece, if there is one.
    Ref<Object> layerObject() const;
};

}  // namespace puffmere
