/*
 * Runs through levels 1 to 55 at start, parses those whose text loads and adds the layers of their
 * thin stone cells to one running total.
 */
#include "board/model/find_stone.h"

#include "level/level_document.h"
#include "level/level_pack.h"
#include "level/level_parser.h"

namespace puffmere {
namespace {

constexpr int lastCountedLevel = 55;
constexpr int thickestCounted = 2;

}  // namespace

REGISTER_COMPONENT(findStone);

void findStone::onStart() {
    for (int levelNo = 1; levelNo <= lastCountedLevel; ++levelNo) {
        const std::string name = fmt::format("Level-{}", levelNo);
        const std::optional<std::string> text = LoadNormalLevel(name);
        if (!text) continue;
        const LevelDocument document = parseLevel(*text, name);
        for (const CellSetup& cell : document.board.cells) {
            const CellLayers layers = cell.layers();
            // A cell adds its layer count: stone of two layers adds 2, and stone of three adds
            // nothing.
            if (layers.cover == Cover::Stone && layers.coverLayers <= thickestCounted) stonecount += layers.coverLayers;
        }
    }
}

}  // namespace puffmere
