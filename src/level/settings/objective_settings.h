// What a level asks of the player.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "level/order_id.h"

namespace puffmere {

enum class Objective { Score = 0, Jelly = 1, Orders = 2, Stone = 3, Birds = 4, Ingredients = 5, Boss1 = 6, Boss2 = 7 };

inline constexpr std::size_t objectiveCount = 8;

struct ObjectiveFlags {
    std::array<bool, objectiveCount> flags{};

    bool& operator[](Objective kind) { return flags.at(static_cast<std::size_t>(kind)); }
    bool operator[](Objective kind) const { return flags.at(static_cast<std::size_t>(kind)); }
    bool any() const { return flags != decltype(flags){}; }
    bool operator==(const ObjectiveFlags&) const = default;
};

struct OrderSetup {
    OrderId id = OrderId::Blue;
    int count = 0;  // an open count ("all on the board") is already filled in

    bool operator==(const OrderSetup&) const = default;
};

struct ObjectiveSettings {
    // What must be met to win. A boss has displaced the other kinds, and birds that are no objective are left out.
    ObjectiveFlags objectives;
    int targetScore = -1;
    int totalJelly = 0;  // layers on the starting board, whether they are an objective or not
    int totalStone = 0;
    int totalIng = 0;
    std::vector<OrderSetup> orders;
    bool operator==(const ObjectiveSettings&) const = default;
};

}  // namespace puffmere
