// What the level still asks for. These counts change when a piece is destroyed, and they decide the win; what the
// panel shows may wait for a flight to land.
#pragma once

#include "board/record.h"
#include "level/settings/objective_settings.h"

namespace puffmere {

class Objectives : public Record {
public:
    bool isPending(Objective kind) const { return pending[kind]; }
    bool anyPending() const { return pending.any(); }
    // Ticks its row, if it has one.
    void close(Objective kind);

    // The level has this order, and no check has found it met.
    bool isOpen(OrderId order) const;
    // Counts towards an order, whether or not the level has it.
    void count(OrderId order, int amount = 1) { counters_.at(static_cast<std::size_t>(order)) += amount; }
    int counted(OrderId order) const;
    // What an order still needs; 0 for one that is not open.
    int remaining(OrderId order) const;
    // A surprise has put one more such piece on the board, and an open order wants that one too.
    void raiseOrder(OrderId order);

    // Counts the cell's balloon, special or plane for its colour, or takes it off again. Either way it feeds the
    // colour blasts and chargers.
    void UpdateCandyCounter(BlockManager* b, bool increase);
    // Counts the cell's balloon or special on the panel, for a piece that does not fly there.
    void UpdateNewCandyCounter(BlockManager* b, bool increase, int count);
    void countLanding(Colour colour, int units);
    void countIngredient();

    void updateJellyTxt() const;
    void updateStoneTxt() const;
    void updateIngTxt() const;
    void updateOrderTxt(OrderId order) const;

    // A resolution step begins with these. Each closes what is met and shows what is left of the rest: the first for
    // the score, jelly, stone and ingredients.
    void refreshTargets();
    void refreshOrders();
    // The same for one order.
    void UpdateOrderStatus(OrderId order);

    void setUp(const LevelDocument& document) override;

    // Still to be cleared.
    int jellyCounter = 0;
    int stoneCounter = 0;
    int ingCounter = 0;

private:
    ObjectiveFlags pending;
    std::vector<OrderSetup> openOrders_;
    std::array<int, orderIdLimit> counters_{};
    PerColour<int> candyDisplay;  // what has reached the panel
};

inline Objectives& objectives() { return record<Objectives>(); }

}  // namespace puffmere
