// Whatever a level file holds, it is either refused or safe for everything that is worked out from it.
// Start from tests/fuzz/level/, which uses every mechanic:  fuzz-level SCRATCH_FOLDER tests/fuzz/level
#include <cstdint>
#include <optional>

#include "level/bird_shapes.h"
#include "level/colour_bag.h"
#include "level/frame_geometry.h"
#include "level/late_arrivals.h"
#include "level/level_parser.h"
#include "level/objective_targets.h"
#include "level/starting_colours.h"
#include "level/teleport_chains.h"

namespace puffmere {
namespace {

void exercise(const LevelDocument& level) {
    engine::Random random;
    ColourBag bag(level.colours, random);
    RandomCandyCheck(level.board, spareColours(bag, level.board, random), bag.ColorComb(), random);
    for (const ColourWindow& window : level.colours.windows) {
        bag.advanceWindow(window.endMove);
        bag.GetRandomCandyNo();
    }

    frameGeometry(level.board);
    CheckForMoveReduceConsideration(level);
    for (const TeleportChain& chain : teleportChains(level.board)) {
        for (const CellPos pos : chain.column) level.board.at(pos);
    }
    for (const BirdSetup& bird : level.cages.birds) {
        level.board.at(bird.cells.at(birdShape(bird.shape).centre.cell));
        birdShape(bird.shape).glassAt(bird.cells.size() - 1);
    }
    for (const ObjectiveTarget& target : objectiveTargets(level)) {
        slotName(target);
        objectiveIcon(target, {});
    }
}

}  // namespace
}  // namespace puffmere

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<puffmere::LevelDocument> level;
    try {
        level = puffmere::parseLevel({reinterpret_cast<const char*>(data), size}, "fuzz");
    } catch (const puffmere::LevelError&) {
        return 0;  // refused, which is a right answer; only what follows from an accepted document must not throw
    }
    puffmere::exercise(*level);
    return 0;
}
