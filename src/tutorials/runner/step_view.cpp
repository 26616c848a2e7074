/*
 * Turns a step into what the overlay shows, and tells first whether the open level can play it.
 * The tutorial waits for boardIsAtRest, then asks fitsBoard, and calls drawStep only if that
 * holds; drawStep itself checks no cells. Everything lit, pointed at or kept clear of goes through
 * Spot, which ties a size and an offset to an object of the level.
 */
#include "tutorials/runner/step_view.h"

#include <limits>
#include <optional>

#include "board/flow/hud.h"
#include "board/input/board_input.h"
#include "board/input_gate.h"
#include "board/model/grid.h"
#include "board/model/shuffle.h"
#include "board/powers/power_bar.h"
#include "board/powers/power_button.h"
#include "board/powers/targets.h"
#include "engine/render/screen.h"

namespace puffmere {
namespace {

bool allExist(const std::vector<CellPos>& cells) {
    return std::ranges::all_of(cells, [](CellPos pos) { return grid().find(pos) != nullptr; });
}

// Expects the cells to exist. A swipe must carry two of them, and a tap, aim or pick at least one.
bool canBeDone(const Ask& ask) {
    // A hidden control rules the step out unless it may show without one; a step that has no
    // control passes.
    if (const Ref<Object> control = controlOf(ask); control && !control->active() && !ask.showsWithoutControl)
        return false;
    const CellList cells = grid().at(ask.cells);
    switch (ask.kind) {
        case Ask::Kind::Swipe: return canSwap(cells[0], cells[1]);
        case Ask::Kind::Tap: return bool(cells[0]->_Candy);
        case Ask::Kind::Aim: return acceptsTarget(*ask.power, *cells[0]);
        case Ask::Kind::Pick: return acceptsTarget(GameRewardType::Swap, *cells[0]);
        default: return true;
    }
}

// The guide's balloon beside the display, as far as it sways: its holder stands where the display puts it, and the
// balloon and its basket sway a few units up and down in it and turn a little.
std::optional<Spot> guideBalloon() {
    Object& holder = hud().gamePlayUI().child("TopUI/img-ballonBack");
    if (!holder.active()) return std::nullopt;
    Object& swaying = holder.child("Float");
    // Starts inside out, so that the first picture's bounds replace both corners.
    Rect reach{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const std::string_view part : {"Envelope", "Basket"}) {
        const Object& picture = swaying.child(part);
        // Both transforms are applied, so the bounds are in the holder's own frame, which does not
        // sway.
        const Rect seen = (swaying.localTransform() * picture.localTransform()).bounds(picture.rect());
        reach = {glm::min(reach.min, seen.min), glm::max(reach.max, seen.max)};
    }
    constexpr float swayRoom = 8;
    // The room is added on both sides: a reach of 100 by 60 becomes 116 by 76.
    return Spot{&holder, reach.size() + Vec2(2 * swayRoom), reach.centre()};
}

}  // namespace

bool boardIsAtRest() { return inputGate().canBeSwiped() && !boardShuffle().isShuffling(); }

bool fitsBoard(const Step& step) {
    const bool hasBox = step.speech.text.empty() || hasTemplate(step.speech.boxTemplate());
    const bool hasAreas =
        std::ranges::all_of(step.litAreas, [](const CellArea& area) { return grid().find(area.bottomRight); });
    // The cells must be known to exist before canBeDone reads them, so it stays last.
    return hasBox && hasAreas && allExist(step.ask.cells) && allExist(step.lit) && canBeDone(step.ask);
}

Ref<Object> controlOf(const Ask& ask) {
    // The power comes before any control. An aiming step thus lights its power's button too,
    // though its hand goes to the cell.
    if (ask.power) return powerBar().button(*ask.power).object();
    return ask.control ? &ask.control() : nullptr;
}

Object& objectivesControl() { return hud().ObjectiveRootContainer(); }

std::vector<Spot> levelObstacles() {
    std::vector<Spot> obstacles;
    // Also those that are empty: a piece may fall into them while the step is shown.
    for (const BlockManager* cell : grid().cells()) {
        if (!isGap(cell->_BlockType)) obstacles.push_back(spotOf(cell->pos()));
    }
    for (const Ref<Object>& part : hud().standingParts()) obstacles.push_back({part});
    if (const std::optional<Spot> guide = guideBalloon()) obstacles.push_back(*guide);
    return obstacles;
}

Spot spotOf(CellPos cell) { return {grid().at(cell)->_Block, Vec2(ObjectBaseScale)}; }

// The span runs between the centres of the corner cells, so half a cell is missing at each end.
// For three cells in a row it is two cells long; ObjectBaseScale makes that three, and half the
// span moves the middle from the first cell to the second. Only the size takes the absolute value,
// as the offset needs the sign.
Spot spotOf(const CellArea& area) {
    const Vec2 span = grid().at(area.bottomRight)->position() - grid().at(area.topLeft)->position();
    return {grid().at(area.topLeft)->_Block, glm::abs(span) + ObjectBaseScale, span / 2.f};
}

namespace {

// A place that counts from a cell's height counts from where that cell stands now.
Speech placedByTheBoard(Speech speech, HelpOverlay& overlay) {
    // Works on its own copy, so the step keeps its cell-based place and can be drawn again on a
    // board that stands elsewhere.
    if (!speech.place) return speech;
    BoxPlace& place = *speech.place;
    const auto heightOf = [&overlay](CellPos cell) {
        return spotOf(cell).seenBy(overlay.object()).centre().y / designPixelsPerUnit;
    };
    // The origin is taken out as its height is added, leaving a plain height: 1.5 above a cell
    // that stands at 2 becomes 3.5.
    if (const std::optional<CellPos> cell = std::exchange(place.portraitFrom, std::nullopt))
        place.portrait.y += heightOf(*cell);
    if (const std::optional<CellPos> cell = std::exchange(place.landscapeFrom, std::nullopt))
        place.landscape.y += heightOf(*cell);
    return speech;
}

}  // namespace

void drawStep(const Step& step, HelpOverlay& overlay) {
    const std::vector<CellPos>& cells = step.ask.cells;
    Ref<Object> control = controlOf(step.ask);
    // Without its control the step still gets its box, but neither frame nor hand.
    if (control && !control->active()) control = nullptr;

    // The dimmer comes first, then the lights in it, then the box and the hand.
    overlay.dim(step.dimming, step.frosted);
    for (const CellPos cell : cells) overlay.light(spotOf(cell));
    for (const CellPos cell : step.lit) overlay.light(spotOf(cell));
    for (const CellArea& area : step.litAreas) overlay.light(spotOf(area));
    if (control) overlay.light({control});
    for (const Control& other : step.litControls) overlay.light({other()});

    if (!step.speech.text.empty()) overlay.showBox(placedByTheBoard(step.speech, overlay));
    // Cells win over a control. A swipe's hand goes from its first cell to its last; with a single
    // cell both ends are the same.
    if (!cells.empty())
        overlay.showHand(spotOf(cells.front()), spotOf(cells.back()), step.hand);
    else if (control)
        overlay.showHand({control}, {}, step.hand);
}

}  // namespace puffmere
