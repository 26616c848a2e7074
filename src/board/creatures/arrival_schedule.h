// When creatures of one kind come from outside: at an interval, and sooner while the board has none of them.
#pragma once

#include <utility>

#include "level/settings/creature_settings.h"

namespace puffmere {

class ArrivalSchedule {
public:
    ArrivalSchedule() = default;
    explicit ArrivalSchedule(ArrivalSetup setup) : setup_(std::move(setup)), addCounter_(setup_.addMove) {}

    Colour colour() const { return setup_.colour; }
    int remaining() const { return setup_.count; }
    void countArrival() { --setup_.count; }

    // Uses up a number of a series, whether the creature finds a place or not.
    bool intervalFires(int movesMade) {
        if (!setup_.interval.isDueAt(movesMade)) return false;
        setup_.interval.advance();
        return true;
    }

    // Counts a move without such a creature, and says whether an extra one is due.
    bool refillFires() {
        if (setup_.addMove == 0 || addCounter_-- != 0) return false;
        restartRefill();
        return true;
    }
    void restartRefill() { addCounter_ = setup_.addMove; }

private:
    ArrivalSetup setup_;
    int addCounter_ = 0;
};

}  // namespace puffmere
