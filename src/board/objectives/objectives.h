// What the level still asks for, and what has been collected.
#pragma once

#include "board/record.h"
#include "level/order_id.h"
#include "level/settings/objective_settings.h"

namespace puffmere {

class Objectives : public Record {
public:
    bool isPending(Objective kind) const { return pending[kind]; }
    bool anyPending() const { return pending.any(); }
    // Counts towards an order, whether or not the level has it.
    void count(OrderId order, int amount = 1) { counters.at(static_cast<std::size_t>(order)) += amount; }
    int counted(OrderId order) const { return counters.at(static_cast<std::size_t>(order)); }
    void UpdateCandyCounter(BlockManager* b, bool increase);
    void UpdateNewCandyCounter(BlockManager* b, bool increase, int count);
    bool isOpen(OrderId order) const;
    void countIngredient();
    // These show the layers that are left, if the level asks for them; at 0 the number is hidden.
    void updateStoneTxt();
    void updateJellyTxt();

    // A resolution step begins with these four. The first closes and ticks the score, jelly, stone and ingredient
    // objectives that are met, the last the orders.
    void refreshTargets();
    Routine checkForGummyObjectiveCompletion();
    Routine checkForPrincessObjectiveCompletion();
    void refreshOrders();

    void setUp(const LevelDocument& document) override;

    ObjectiveFlags pending;
    int stoneCounter = 0;
    int jellyCounter = 0;
    int ingCounter = 0;
    std::array<int, orderIdLimit> counters{};
};

inline Objectives& objectives() { return record<Objectives>(); }

}  // namespace puffmere
