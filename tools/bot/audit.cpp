/*
 * Collects the faults of a resting board as readable lines. One list, begun by checkBoard(),
 * passes through three checks that append to it: layers against the objectives and the display,
 * columns against a trial fall, and balloons against unburst lines. No state is kept between
 * calls, so the bot can ask again after a short wait and give up only if faults remain.
 */
#include "bot/audit.h"

#include "board/flow/hud.h"
#include "board/matching/runs.h"
#include "board/model/board_check.h"
#include "board/model/cell_groups.h"
#include "board/model/column.h"
#include "board/model/grid.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "engine/render/text.h"

namespace puffmere::bot {
namespace {

using Faults = std::vector<std::string>;

// A web or a sticky layer keeps what lies under it.
CellLayers layersUnderCoat(BlockManager* cell) {
    if (cellGroups().hasBorrowedCode(cell)) return {};
    const CellLayers layers = layersOf(cell->_BlockType);
    if (layers.cover == Cover::Web) return layersOf(cell->codeUnderWeb);
    // A Balloons layer is judged by its own code, any other layered cover by the code kept beneath
    // it.
    return layers.cover == Cover::Layered && cell->layerKind != LayerKind::Balloons ? layersOf(cell->formarBlockType)
                                                                                    : layers;
}

void auditCounts(Faults& faults) {
    int jelly = 0, stone = 0;
    for (BlockManager* cell : grid().cells()) {
        const CellLayers layers = layersUnderCoat(cell);
        jelly += layers.jellyLayers;
        if (layers.cover == Cover::Stone) stone += layers.coverLayers;
    }
    const auto compare = [&](Objective kind, std::string_view name, int counted, int found) {
        // Layers are compared, not cells: jelly of 2 and 1 layers makes 3. An objective no longer
        // pending is not compared.
        if (objectives().isPending(kind) && counted != found)
            faults.push_back(fmt::format("the objective wants {} {}, and the board has {}", counted, name, found));
    };
    compare(Objective::Jelly, "jelly", objectives().jellyCounter, jelly);
    compare(Objective::Stone, "stone", objectives().stoneCounter, stone);

    const std::string& shown = hud().movesLabel().get<Text>().text();
    if (!moves().isTimed() && shown != std::to_string(moves().left()))
        faults.push_back(fmt::format("the display shows {} moves, and {} are left", shown, moves().left()));
}

void auditGravity(Faults& faults) {
    for (int index = 0; index < grid().TotalColumnCount; ++index) {
        const Column column = Column::ofBoard(index);
        if (!column.hasRoom()) continue;
        const ColumnScan scan = scanColumn(column.describe());
        // In a settled column the scan finds nothing left to drop.
        if (!scan.drops.empty()) faults.push_back(fmt::format("a piece of column {} has not fallen", index));
    }
}

void auditLines(Faults& faults) {
    for (const BlockManager* cell : grid().cells()) {
        if (!cell->holdsFreeBalloon()) continue;
        for (const CellList& run : GetAllMatchedAdjacentCandys(cell)) {
            if (!std::ranges::all_of(run, &BlockManager::holdsFreeBalloon)) continue;
            // Stops at the first line, as its other cells would report it again.
            return faults.push_back(fmt::format("cell {}: its line has not burst", cell->_Block->name));
        }
    }
}

}  // namespace

std::vector<std::string> audit() {
    Faults faults = checkBoard();
    auditCounts(faults);
    auditGravity(faults);
    auditLines(faults);
    return faults;
}

}  // namespace puffmere::bot
