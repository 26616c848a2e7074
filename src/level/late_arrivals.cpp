/*
 * For each schedule of a level this estimates the move of the last arrival, and it refuses a
 * shorter start when one of them falls in the last five moves. A from-top entry must also pass
 * isNeeded, which sets its id against the goals. Bubble fish matter only when ordered, while the
 * other moving objects matter whenever they are late.
 */
#include "level/late_arrivals.h"

#include <algorithm>
#include <initializer_list>

#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int lastMoves = 5;

bool isOrdered(const ObjectiveSettings& goals, std::initializer_list<OrderId> ids) {
    return std::ranges::find_first_of(goals.orders, ids, {}, &OrderSetup::id) != goals.orders.end();
}

bool isNeeded(FromTopId id, const ObjectiveSettings& goals) {
    switch (id) {
        case FromTopId::Licorice: return isOrdered(goals, {OrderId::Licorice});
        case FromTopId::AngelEgg: return isOrdered(goals, {OrderId::Angel, OrderId::AngelEgg});
        case FromTopId::DevilEgg: return isOrdered(goals, {OrderId::Devil, OrderId::DevilEgg});
        default: break;
    }
    // Gifts, keys and candy bags have an id for each colour, so they are matched by kind: any
    // colour of them serves the order.
    switch (pieceOf(id).kind) {
        case PieceKind::Gift: return isOrdered(goals, {OrderId::Gift});
        case PieceKind::Key: return isOrdered(goals, {OrderId::Key, OrderId::Lock});
        case PieceKind::CandyBag: return isOrdered(goals, {OrderId::CandyBag});
        case PieceKind::Ingredient: return goals.objectives[Objective::Ingredients];
        case PieceKind::ColourBlast:
        case PieceKind::CounterObject:
        case PieceKind::Mystery:
        case PieceKind::DoubleCounterBox: return true;
        default: return false;
    }
}

// An estimate that only counts the last interval of a series. What never arrives is not late.
long long lastArrivalMove(int count, const NumberSeries& interval) {
    // A 0 stands for "never arrives", which isLate tells apart by its `move > 0`.
    if (interval.numbers.empty() || count < 1) return 0;
    // Five arrivals at "2/5/3" leave 5 - 3 = 2 repeats, so the result is (2 + 1) * 3 = 9; the 2
    // and the 5 are not added.
    const long long repeats = std::max<long long>(0, count - std::ssize(interval.numbers));
    return (repeats + 1) * interval.numbers.back();
}

}  // namespace

bool CheckForMoveReduceConsideration(const LevelDocument& level) {
    const auto isLate = [&](const auto& arrival) {
        const long long move = lastArrivalMove(arrival.count, arrival.interval);
        // In a level of 30 moves an arrival is late from move 26 on.
        return move > 0 && move > level.general.moves - lastMoves;
    };
    const auto isLateAndNeeded = [&](const FromTopEntry& entry) {
        return isLate(entry) && isNeeded(entry.id, level.goals);
    };
    const CreatureSettings& creatures = level.creatures;

    return std::ranges::none_of(level.fromTop.entries, isLateAndNeeded) &&
           !(isLate(creatures.topBubbleFish) && isOrdered(level.goals, {OrderId::BubbleFish})) &&
           std::ranges::none_of(creatures.topMovingObj, isLate) &&
           std::ranges::none_of(creatures.bottomMovingObj, isLate);
}

}  // namespace puffmere
