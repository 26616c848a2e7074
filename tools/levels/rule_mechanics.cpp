// The mechanics that need nothing on the board: colour orders, the score, the clock and the party.
#include <algorithm>

#include "level/settings/party_settings.h"
#include "levels/mechanics.h"
#include "levels/placing.h"

namespace puffmere::levels {
namespace {

// The orders share three rows with the objectives already there, but one is given even when no row
// is left. Fewer orders may ask for more: the upper bound is 66 for one order and 54 for three.
void colours(Draft& d) {
    constexpr int comfortableRows = 3, roundTo = 5;
    const int room = std::max(1, comfortableRows - d.objectiveRows());
    const int orders = std::min(room, d.random.range(room == comfortableRows ? 2 : 1, 4));
    // Rounds down to a multiple of 5 and never goes below 10: 47 becomes 9 * 5 = 45.
    const int count = std::max(2, d.amount(20, 72 - 6 * orders) / roundTo) * roundTo;
    for (int index = 0; index < orders; ++index) d.order(orderFor(d.colour(index)), count);
    if (!d.timed && d.pressure > 5 && d.random.chance(0.15f)) d.scarceAtFirst = d.colours.back();
}

void score(Draft& d) {
    d.set("TargetScore", 1000 * d.byPressure(6, 40));
    d.ask(Objective::Score);
}

void clock(Draft& d) {
    d.timed = true;
    d.set("TimeAddValue", 5);
    if (d.random.chance(0.6f)) put(d, spots(d, 2, Spacing::Apart, Zone::Upper), {PieceKind::ExtraTime});
}

// Matches start the disco, in place of disco balls.
void party(Draft& d) {
    // One draw decides both settings, which must agree: condition 2 goes with 25 matches,
    // condition 1 with 5.
    const bool countsAll = d.random.chance(0.5f);
    d.set("onfireCondition", countsAll ? 2 : 1);
    d.set("totalMatchForOnFire", countsAll ? 25 : 5);
}

using namespace trait;
using enum Role;
using enum Stage;

constexpr Mechanic list[] = {
    {"colours", 1, 0, 10, Goal, Orders, colours},
    {"score", 5, 9, 1, Goal, Orders, score},
    {"clock", 56, 0, 4, Extra, Rules, clock, 0, byMoves},
    {"party", 181, 11, 1, Extra, Rules, party, help, help},
};

}  // namespace

std::span<const Mechanic> ruleMechanics() { return list; }

}  // namespace puffmere::levels
