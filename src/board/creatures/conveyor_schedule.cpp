/*
 * Works out after a move how long the conveyors of the rows, then those of the columns, have to
 * wait for their shift. Those due now have all their lamps lit while conveyors().Swipe moves them,
 * and dark afterwards; the others go through countDown. With one move left, blinking lamps and
 * puffs of air run on as routines under one name per axis, until a turn with a line due on that
 * axis stops them.
 */
#include "board/creatures/conveyor_schedule.h"

#include "board/model/conveyors.h"
#include "board/model/grid.h"
#include "board/model/stages.h"
#include "board/objectives/moves.h"
#include "board/setup/conveyor_belts.h"
#include "board/sounds.h"
#include "engine/render/sprite.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int lightCount = 4;
// By the moves that are left; with one left they blink instead, and with more than these they stay as they are.
constexpr std::array lightsLit{0, 0, 2, 1};
constexpr float blinkStagger = 0.1f;
constexpr float puffInterval = 1;

std::string_view airBlowName(Axis axis) { return axis == Axis::Row ? "airBlowRow" : "airBlowCol"; }

Object& light(const Object& lighting, int number) { return lighting.child(fmt::format("light{}", number)); }

std::string blinkName(int number) { return fmt::format("lightingAnim{}", number); }

void showLights(Ref<Object> lighting, int lit) {
    if (!lighting) return;
    for (int number = 1; number <= lightCount; ++number) {
        light(*lighting, number).get<Sprite>().setSprite(number <= lit ? "light-enable" : "light-disable");
        // Blinkers hang under the lighting by name, so a new state of the lights clears those of
        // the last warning.
        if (const Ref<Object> blink = lighting->find(blinkName(number))) discard(*blink);
    }
}

// 0 when it shifts now. Extra moves can make the count of moves negative.
int movesToShift(int interval, int movesMade) {
    // The interval must not be 0. It is widened before abs because the lowest int has no positive
    // counterpart. With interval 4, 5 moves made give (4 - 1) % 4 = 3, 8 give 4 % 4 = 0, and -1
    // gives (4 + 1) % 4 = 1.
    const std::int64_t period = std::abs(std::int64_t{interval});
    return static_cast<int>((period - movesMade % period) % period);
}

}  // namespace

Routine ConveyorSchedule::takeTurn() {
    co_await inlined(takeTurn(Axis::Row));
    co_await inlined(takeTurn(Axis::Column));
}

Routine ConveyorSchedule::takeTurn(Axis axis) {
    const std::vector<ConveyorSetup>& lines = level().conveyors.lines;
    const std::vector<ConveyorSetup> due = conveyors().dueAt(axis, moves().made());
    // Has to come before the loop, where countDown may start new warnings under this same name.
    if (!due.empty()) stop(airBlowName(axis));

    std::vector<Ref<Object>> shifting;
    for (std::size_t conveyor = 0; conveyor < lines.size(); ++conveyor) {
        if (lines[conveyor].axis != axis || lines[conveyor].interval == 0) continue;
        const int movesLeft = movesToShift(lines[conveyor].interval, moves().made());
        if (movesLeft == 0) {
            shifting.push_back(conveyorBelts().lights(conveyor));
        } else {
            countDown(conveyor, movesLeft);
        }
    }
    if (due.empty()) co_return;

    PlayClip("lightingSound");
    for (const Ref<Object>& lighting : shifting) showLights(lighting, lightCount);
    co_await conveyors().Swipe(due);
    for (const Ref<Object>& lighting : shifting) showLights(lighting, 0);
}

void ConveyorSchedule::countDown(std::size_t conveyor, int movesLeft) {
    const Ref<Object> lighting = conveyorBelts().lights(conveyor);
    // Three moves left light one lamp and two light two; four or more return here, which also
    // keeps the index inside lightsLit.
    if (!lighting || movesLeft >= std::ssize(lightsLit)) return;
    showLights(lighting, lightsLit.at(static_cast<std::size_t>(movesLeft)));
    if (movesLeft != 1) return;
    const ConveyorSetup& line = level().conveyors.lines[conveyor];
    start(lightBlinkAnim(lighting), airBlowName(line.axis));
    start(airBlow(line.axis, line.line), airBlowName(line.axis));
}

Routine ConveyorSchedule::lightBlinkAnim(Ref<Object> lighting) {
    for (int number = 1; number <= lightCount; ++number) {
        Object& blink = instantiate("Prefabs/GamePlay/lightBlinkAnim", lighting);
        blink.name = blinkName(number);
        const Object& lamp = light(*lighting, number);
        blink.position += lamp.position;
        blink.rotation = lamp.rotation;
        co_await seconds(blinkStagger);
    }
}

Routine ConveyorSchedule::airBlow(Axis axis, int line) {
    CellList cells = grid().line(axis, line);
    std::erase_if(cells, [](const BlockManager* cell) { return isGap(cell->_BlockType); });
    // Nothing in the loop shrinks the list, so the puffs go on until the routine is stopped. A
    // line made up of gaps ends at once.
    while (!cells.empty()) {
        machineParticle(decorRng().pick(cells), axis);
        co_await seconds(puffInterval);
    }
}

}  // namespace puffmere
