#include "board/model/board_check.h"

#include <algorithm>

#include "board/game_process.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/model/piece_lists.h"
#include "board/model/piece_pool.h"
#include "engine/render/sprite.h"

namespace puffmere {
namespace {

// Waves and hints nudge a piece within its cell.
constexpr float slack = 0.3f;
constexpr float leastScale = 0.5f;

std::string_view faultOfPicture(const BlockManager& cell) {
    const Piece& piece = *cell._Candy;
    const Object& object = piece.object();
    if (!object.activeSelf() || !piece.visible()) return "its piece is hidden";
    if (!object.isWithin(*gameProcess().gameBoard)) return "its piece hangs outside the board";
    if (glm::distance(Vec2(object.worldPosition()), Vec2(cell.worldPosition())) > slack)
        return "its piece is drawn elsewhere";
    if (std::min(object.scale.x, object.scale.y) < leastScale) return "its piece has shrunk";
    if (piece.kind != PieceKind::Plain) return piece.look() ? "" : "its piece looks like a plain balloon";
    const Sprite& sprite = piece.get<Sprite>();
    const bool looksRight = !piece.look() && sprite.enabled() && sprite.sprite() == balloonSprite(piece.colour);
    return looksRight ? "" : "its plain balloon looks like something else";
}

// Where the board's pieces are, found once for a check: asking the board and the pool for each piece in turn took
// most of a check's time on a large board.
struct Whereabouts {
    std::vector<std::pair<const Piece*, BlockManager*>> cellOf;  // the first cell that holds it, as the board finds it
    std::vector<const Piece*> pooled;

    Whereabouts() {
        for (BlockManager* cell : grid().cells())
            if (cell->_Candy) cellOf.emplace_back(cell->_Candy.get(), cell);
        // Sorted by piece and then kept stable, so that the first of a piece's cells comes first.
        std::ranges::stable_sort(cellOf, {}, &std::pair<const Piece*, BlockManager*>::first);
        for (const Ref<Piece>& piece : piecePool()._GarbageList)
            if (piece) pooled.push_back(piece.get());
        std::ranges::sort(pooled);
    }
    BlockManager* cellHolding(const Ref<Piece>& piece) const {
        const auto found =
            std::ranges::lower_bound(cellOf, piece.get(), {}, &std::pair<const Piece*, BlockManager*>::first);
        return piece && found != cellOf.end() && found->first == piece.get() ? found->second : nullptr;
    }
    bool isPooled(const Ref<Piece>& piece) const { return std::ranges::binary_search(pooled, piece.get()); }
};

std::string_view faultOf(BlockManager* cell, const Whereabouts& where) {
    if (!cell->_Candy || cellGroups().PlusPowerBlocks.contains(cell)) return "";
    if (where.cellHolding(cell->_Candy) != cell) return "its piece is in another cell too";
    if (where.isPooled(cell->_Candy)) return "its piece is in the pool too";
    if (isGap(cell->_BlockType)) return "a gap holds a piece";
    if (codes::waiting.contains(cell->_BlockType)) return "it holds a piece and waits for one";
    return faultOfPicture(*cell);
}

}  // namespace

std::vector<std::string> checkBoard() {
    std::vector<std::string> faults;
    const Whereabouts where;
    for (BlockManager* cell : grid().cells()) {
        const std::string_view fault = faultOf(cell, where);
        if (!fault.empty()) faults.push_back(fmt::format("cell {}: {}", cell->_Block->name, fault));
    }
    for (const Ref<Piece>& piece : gameProcess()._CandyRoot->all<Piece>()) {
        if (piece->object().activeSelf() && !where.cellHolding(piece)) {
            faults.push_back(fmt::format("a piece of kind {} is drawn and is in no cell", number(piece->kind)));
        }
    }
    for (const Ref<Piece>& piece : pieceLists().everyListed()) {
        if (!where.cellHolding(piece)) faults.emplace_back("a listed piece is in no cell");
    }
    return faults;
}

}  // namespace puffmere
