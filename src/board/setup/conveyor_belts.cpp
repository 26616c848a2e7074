/*
 * Turns the grounds under each conveyor into a belt and then runs a glow along the belts, one
 * after the other, without end. The grounds are found by groundName, so buildBoardFrame must have
 * run before onBoardBuilt. belts_ keeps one entry for each listed conveyor in the level's order,
 * which lights() relies on for its index.
 */
#include "board/setup/conveyor_belts.h"

#include "board/game_process.h"
#include "board/model/grid.h"
#include "board/setup/board_frame.h"
#include "engine/render/sprite.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr std::string_view plainBelt = "pet";
constexpr std::string_view faintGlow = "petGlow1";
constexpr std::string_view brightGlow = "petGlow2";

constexpr float glowStep = 0.1f;
constexpr float pauseAfterRun = 1;
constexpr float lightsDistance = 0.45f;
constexpr float lightsDepth = -0.025f;

// The sprites are drawn running downwards.
struct Heading {
    float rotation;
    Vec2 travel;
};

Heading headingOf(const ConveyorSetup& conveyor) {
    if (conveyor.axis == Axis::Row) return conveyor.forward ? Heading{90, {1, 0}} : Heading{-90, {-1, 0}};
    return conveyor.forward ? Heading{0, {0, -1}} : Heading{180, {0, 1}};
}

}  // namespace

void ConveyorBelts::onBoardBuilt() {
    const std::vector<ConveyorSetup>& lines = level().conveyors.lines;
    for (const ConveyorSetup& conveyor : lines) {
        // A line that is listed twice can only look one way.
        belts_.push_back(layBelt(*std::ranges::find_if(lines, [&](const ConveyorSetup& other) {
            return other.axis == conveyor.axis && other.line == conveyor.line;
        })));
    }
    // With no belts the animation's outer loop would spin without ever reaching a wait.
    if (!belts_.empty()) start(movingRowAnimation());
}

ConveyorBelts::Belt ConveyorBelts::layBelt(const ConveyorSetup& conveyor) {
    const Heading heading = headingOf(conveyor);
    CellList cells = grid().line(conveyor.axis, conveyor.line);
    // Index 0 must be the cell where travel starts, as both the lights and the glow count from
    // there.
    if (!conveyor.forward) std::ranges::reverse(cells);

    Belt belt{.rotation = heading.rotation};
    for (const BlockManager* cell : cells) {
        const Ref<Object> ground = cell->_Block->find(groundName);
        // The null of a gap is stored too, so that the glow takes as long to cross a gap as any
        // other cell.
        belt.grounds.push_back(ground);
        if (!ground) continue;
        ground->get<Sprite>().setSprite(plainBelt);
        ground->rotation = heading.rotation;

        if (belt.lights) continue;
        belt.lights = instantiate("Cells/Lighting", gameProcess().gameBoard);
        belt.lights->name = fmt::format("lighting{}{}", conveyor.axis == Axis::Row ? "Row" : "Col", conveyor.line);
        // Set back against the direction of travel, to the edge where the belt begins: for a
        // forward row whose first ground is at x = 2, the lights stand at x = 1.55.
        belt.lights->position = {cell->position() - heading.travel * lightsDistance, lightsDepth};
        belt.lights->rotation = heading.rotation;
    }
    return belt;
}

// Where two conveyors cross, the cell glows only for the one that it is turned to.
void ConveyorBelts::light(const Belt& belt, std::ptrdiff_t position, std::string_view sprite) {
    if (position < 0 || position >= std::ssize(belt.grounds)) return;
    const Ref<Object>& ground = belt.grounds.begin()[position];
    if (ground && ground->rotation == belt.rotation) ground->get<Sprite>().setSprite(sprite);
}

Routine ConveyorBelts::movingRowAnimation() {
    for (;;) {
        for (const Belt& belt : belts_) co_await animateThisLine(belt);
    }
}

Routine ConveyorBelts::animateThisLine(Belt belt) {
    const std::ptrdiff_t last = std::ssize(belt.grounds) - 1;
    // Starts one step ahead of the belt, so that the first cell glows faintly before it glows
    // brightly. With three cells, step -1 makes cell 0 faint, step 0 makes it bright and cell 1
    // faint, and step 1 returns cell 0 to plain. light() ignores positions off either end.
    for (std::ptrdiff_t position = -1; position <= last; ++position) {
        light(belt, position - 1, plainBelt);
        light(belt, position, brightGlow);
        light(belt, position + 1, faintGlow);
        co_await seconds(glowStep);
    }
    // A ground at the end stays bright for one more step; at a gap there is nothing lit to hold.
    if (belt.grounds.back()) co_await seconds(glowStep);
    light(belt, last, plainBelt);
    co_await seconds(glowStep + pauseAfterRun);
}

}  // namespace puffmere
