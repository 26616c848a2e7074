// The gates that make a plus of the first plain balloon to fall through them in a move.
#include "board/matching/specials.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/sounds.h"

namespace puffmere {
namespace {

constexpr float flashTime = 0.5f;

bool isBelow(const Piece& piece, const BlockManager* cell) { return piece.object().position.y < cell->position().y; }

CellList gatesOnTheWay(const Ref<Piece>& piece, const BlockManager* target) {
    CellList gates;
    if (cellGroups().PlusPowerBlocks.empty()) return gates;
    const BlockManager* origin = grid().GetBlockFromCandy(piece);
    for (BlockManager* gate : cellGroups().PlusPowerBlocks) {
        const bool leftBehind = origin && gate->_RowID < origin->_RowID && isBelow(*piece, gate);
        if (gate->_ColumnID == target->_ColumnID && gate->_RowID < target->_RowID && !leftBehind) gates.push_back(gate);
    }
    return gates;
}

}  // namespace

Routine Specials::makingPlus(Ref<Piece> piece, BlockManager* targetBlock) {
    if (!targetBlock) co_return;
    for (BlockManager* gate : gatesOnTheWay(piece, targetBlock)) {
        while (!isBelow(*piece, gate)) {
            co_await nextFrame();
            // Burst on its way. The pool will hand it out again, and it must not be converted then.
            if (!grid().GetBlockFromCandy(piece)) co_return;
        }
        ConvertToPlusPower(piece, gate);
    }
}

void Specials::watchForPlus(Ref<Piece> piece, BlockManager* targetBlock) {
    if (targetBlock && !gatesOnTheWay(piece, targetBlock).empty()) start(makingPlus(std::move(piece), targetBlock));
}

void Specials::ConvertToPlusPower(Ref<Piece> Candy, BlockManager* powerBlock) {
    if (!Candy || Candy->kind != PieceKind::Plain || !plusPowerGeneratedBlocks.add(powerBlock)) return;
    for (const std::string_view name : {"plus_blast_top", "plus_blast_bottom"}) {
        const Ref<Object> flash = powerBlock->_Block->findDeep(name);
        flash->show();
        after(flashTime, [flash] { flash->hide(); });
    }
    PlayClip("plusCellBlast");
    Candy->setVisible(true);
    plusPowerGenerated = true;
    GeneratePlusPower(Candy);
}

}  // namespace puffmere
