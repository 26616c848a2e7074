/*
 * Keeps the counts that decide whether the level's objectives are met, and tells the panel what is
 * left. Counting and closing are separate steps: the counters change first, and refreshTargets,
 * refreshOrders or UpdateOrderStatus then close what has been met. A colour has two tallies,
 * counters_ for what has been counted and candyDisplay for what has reached the panel, so a row
 * can lag behind the count that decides. An order is closed by removing it from openOrders_.
 */
#include "board/objectives/objectives.h"

#include "board/model/block_manager.h"
#include "board/objectives/feeding.h"
#include "board/objectives/objective_panel.h"
#include "board/objectives/score.h"
#include "engine/core/arithmetic.h"
#include "level/level_document.h"

namespace puffmere {

void Objectives::setUp(const LevelDocument& document) {
    const ObjectiveSettings& goals = document.goals;
    pending = goals.objectives;
    // Without the flag the list stays empty, and no order counts as open even if the level lists
    // some.
    if (pending[Objective::Orders]) openOrders_ = goals.orders;
    jellyCounter = goals.totalJelly;
    stoneCounter = goals.totalStone;
    ingCounter = goals.totalIng;
}

void Objectives::close(Objective kind) {
    pending[kind] = false;
    objectivePanel().rightMarkAnim(kind);
}

bool Objectives::isOpen(OrderId order) const { return std::ranges::count(openOrders_, order, &OrderSetup::id) > 0; }

int Objectives::counted(OrderId order) const {
    const auto index = static_cast<std::size_t>(order);
    // An id beyond the array reads as 0 here, while count throws for it.
    return index < counters_.size() ? counters_[index] : 0;
}

int Objectives::remaining(OrderId order) const {
    const auto open = std::ranges::find(openOrders_, order, &OrderSetup::id);
    // An order for 20 with 14 counted has 6 remaining; with 23 counted it has 0, not -3.
    return open == openOrders_.end() ? 0 : std::max(saturatingAdd(open->count, -counted(order)), 0);
}

void Objectives::raiseOrder(OrderId order) {
    const auto open = std::ranges::find(openOrders_, order, &OrderSetup::id);
    if (open == openOrders_.end()) return;
    open->count = saturatingAdd(open->count, 1);
    updateOrderTxt(order);
}

void Objectives::UpdateCandyCounter(BlockManager* b, bool increase) {
    // Planes count towards their colour's order here, but UpdateNewCandyCounter leaves them out of
    // the landing tally.
    if (!b || !b->holds(kinds::countedByColour | KindSet{PieceKind::Plane})) return;
    const int units = unitsOf(*b->_Candy);
    count(orderFor(b->_Candy->colour), increase ? units : -units);
    feeding().feedFrom(b->_Candy);
}

void Objectives::UpdateNewCandyCounter(BlockManager* b, bool increase, int count) {
    if (b && b->holds(kinds::countedByColour)) countLanding(b->_Candy->colour, increase ? count : -count);
}

void Objectives::countLanding(Colour colour, int units) {
    candyDisplay[colour] += units;
    updateOrderTxt(orderFor(colour));
}

void Objectives::countIngredient() {
    ingCounter = std::max(ingCounter - 1, 0);
    updateIngTxt();
}

void Objectives::updateJellyTxt() const { objectivePanel().updateTxt(Objective::Jelly, jellyCounter); }

void Objectives::updateStoneTxt() const { objectivePanel().updateTxt(Objective::Stone, stoneCounter); }

void Objectives::updateIngTxt() const { objectivePanel().updateTxt(Objective::Ingredients, ingCounter); }

// A colour's row waits for the flights, and never promises more than has been counted.
void Objectives::updateOrderTxt(OrderId order) const {
    const auto open = std::ranges::find(openOrders_, order, &OrderSetup::id);
    if (open == openOrders_.end()) return;
    const Colour colour = colourOf(order);
    // With 20 ordered, 8 counted and 5 landed, the row shows 15; with 9 landed it shows 12, as the
    // count is the limit. The inner max keeps the upper bound from falling below 0, which
    // std::clamp requires. An order without a colour has no landing tally and shows its count
    // directly.
    const int shown =
        colour == Colour::Any ? counted(order) : std::clamp(counted(order), 0, std::max(candyDisplay[colour], 0));
    objectivePanel().updateTxt(order, saturatingAdd(open->count, -shown));
}

void Objectives::refreshTargets() {
    // The score has its flag cleared without going through close, so no row is ticked for it.
    if (score().levelScore >= level().goals.targetScore) pending[Objective::Score] = false;
    for (const auto& [kind, left] :
         {std::pair{Objective::Jelly, jellyCounter}, std::pair{Objective::Stone, stoneCounter},
          std::pair{Objective::Ingredients, ingCounter}}) {
        // An objective already closed is skipped, so its row is neither rewritten nor ticked
        // again.
        if (!isPending(kind)) continue;
        objectivePanel().updateTxt(kind, left);
        if (left < 1) close(kind);
    }
}

void Objectives::refreshOrders() {
    // Walks a copy, because UpdateOrderStatus erases met orders from openOrders_ and would
    // invalidate the loop's iterators.
    for (const OrderSetup& order : std::vector(openOrders_)) UpdateOrderStatus(order.id);
    // Also covers a flag that was set with an empty list, where no UpdateOrderStatus call would
    // clear it.
    if (openOrders_.empty()) pending[Objective::Orders] = false;
}

void Objectives::UpdateOrderStatus(OrderId order) {
    if (!isOpen(order)) return;
    if (remaining(order) > 0) return updateOrderTxt(order);
    std::erase_if(openOrders_, [order](const OrderSetup& open) { return open.id == order; });
    objectivePanel().rightMarkAnim(order);
    if (openOrders_.empty()) pending[Objective::Orders] = false;
}

}  // namespace puffmere
