// The mechanics of whatever moves by itself, and the two bosses.
#include <algorithm>

#include "level/surprise_id.h"
#include "levels/mechanics.h"
#include "levels/placing.h"

namespace puffmere::levels {
namespace {

using enum PieceKind;
using enum PieceVariant;
using enum Spacing;

// They lie ready or hatch from eggs. The order is for the bugs, or for the eggs when all begin as eggs.
void bugs(Draft& d, PieceVariant nature, OrderId bugOrder, OrderId eggOrder) {
    // Either all the ready ones are eggs or none is. More eggs come from the top in both cases,
    // one beyond what the egg order counts: with 3 ready eggs and `more` at 2, three eggs arrive
    // and the order asks for 5 of the 6. When bugs lie ready, the order asks for those alone.
    const bool inEggs = d.random.chance(0.5f);
    const int ready = put(d, spots(d, d.amount(2, 5), Apart), {inEggs ? Egg : Bug, Colour::Any, nature});
    const int more = d.amount(1, 3);
    d.sendFromTop({Egg, Colour::Any, nature}, more + 1, 4);
    d.order(inEggs ? eggOrder : bugOrder, inEggs ? ready + more : ready);
}

void angels(Draft& d) {
    bugs(d, Positive, OrderId::Angel, OrderId::AngelEgg);
    d.set("posBugMove", 3);
    setKindSurprises(d, "PosBugSurprise");
}

void devils(Draft& d) {
    bugs(d, Negative, OrderId::Devil, OrderId::DevilEgg);
    d.set("negBugMove", d.byPressure(5, 3));
    setNastySurprises(d, "NegBugSurprise");
}

void frogs(Draft& d) {
    put(d, spots(d, d.amount(1, 3), Apart), {Frog});
    d.set("RockCounter", 2);
}

// They set out from the top, and walk along cleared cells to the moon further down.
void stars(Draft& d) {
    // With 9 rows the moon lies in row 5 at the lowest pressure and in row 7 at the highest,
    // counted from 0.
    const CellPos moon{d.rows() - d.byPressure(4, 2), d.columns() / 2};
    // An even number of columns has no middle one. Above the moon its column may hold one gap at
    // most: for row 5, a depth of 4 passes and 3 does not.
    if (d.columns() % 2 == 0 || !d.at(moon).isVacant() || d.depthOf(moon) < moon.row - 1) throw NoRoom();
    for (int row = 1; row < moon.row; ++row) {
        if (d.cellsWhere([row](CellPos pos) { return pos.row == row; }).empty()) throw NoRoom();
    }
    put(d, {moon}, {Star, Colour::Any, StarTarget});
    const Cells starts = spots(d, d.amount(2, 5), Apart, Zone::Upper);
    // A star must begin at least two rows above the moon: for a moon in row 5, row 3 is the lowest
    // start. The moon is already placed here, so this throw leaves the draft half changed.
    if (std::ranges::any_of(starts, [&](CellPos pos) { return pos.row + 2 > moon.row; })) throw NoRoom();
    d.order(OrderId::Star, put(d, starts, {Star}));
}

void sucker(Draft& d) {
    d.set("SuckingObjectInterval", d.byPressure(6, 3));
    d.set("ColorsToSuck", d.byPressure(2, 4));
}

void spiders(Draft& d) {
    put(d, spots(d, d.amount(1, 3), Apart), {Bug, Colour::Any, Spider});
    d.set("spiderBugMove", d.byPressure(4, 2));
    d.set("spiderSurprise", "0,3,5,1");
    d.set("spiderSurpriseProb", "40,25,25,10");
    d.set("topSpiderCounter", d.amount(1, 3));
    d.set("topSpiderInterval", 7);
}

void bags(Draft& d) {
    const int ready = putInColours(d, spots(d, d.amount(1, 3), Apart, Zone::Upper), CandyBag, 2);
    // amount() never returns less than 1, so this is 0 or more. With 0 nothing is sent, and the
    // order counts the ready bags alone.
    const int more = d.amount(1, 3) - 1;
    if (more > 0) d.sendFromTop({CandyBag, d.colour(2)}, more, 6);
    d.order(OrderId::CandyBag, ready + more);
}

void puffers(Draft& d) {
    const int ready = put(d, spots(d, d.amount(2, 5), Apart), {BubbleFish});
    const int more = d.amount(1, 3) - 1;
    d.set("bubbleFishMove", d.byPressure(6, 4));
    d.set("topBubbleFishCounter", more);
    d.set("topBubbleFishInterval", 6);
    d.order(OrderId::BubbleFish, ready + more);
}

// One that reaches its saucer loses the level, so each starts with a long way to go.
void robots(Draft& d) {
    constexpr int shortestWay = 6;
    const Cells starts = spots(d, 2, Apart, Zone::Upper);
    for (const CellPos pos : starts) {
        // Counts the cells from the robot's own down to the end of its column, gaps left out. In a
        // column of 9 cells, a robot with 3 above it has 6 and passes; with 4 above it has 5, and
        // the draw is given up.
        if (std::ssize(d.column(pos.column)) - d.depthOf(pos) < shortestWay) throw NoRoom();
    }
    for (int column = 0; column < d.columns(); ++column) {
        if (std::ssize(d.column(column)) < shortestWay) continue;
        d.append("movingObjBottomExitCol", column);
        d.append("movingObjTopExitCol", column);
    }
    const int ready = putInColours(d, starts, Robot, 2), more = d.amount(1, 6);
    // The name chosen here is the prefix of the settings below, so they all go to the same side.
    // At a pressure of 5 or less the second test is skipped and draws no random number.
    const std::string arrivals = d.pressure > 5 && d.random.chance(0.4f) ? "bottomMovingObj" : "topMovingObj";
    d.set(arrivals, number(d.colour(1)) - 1);
    d.set(arrivals + "Counter", more);
    d.set(arrivals + "Interval", 3);
    d.set(arrivals + "AddMove", 0);
    d.order(OrderId::Robot, ready + more);
}

void beetles(Draft& d) {
    put(d, spots(d, d.amount(3, 9), Apart), {Jumper});
    d.set("beetleMoveCount", d.byPressure(5, 3));
    d.order(OrderId::Jumper);
}

void eaters(Draft& d) {
    put(d, spots(d, d.amount(2, 5), Apart), {BalloonEater});
    d.order(OrderId::BalloonEater);
}

void armForBoss(Draft& d, const std::string& boss, const std::string& colourList) {
    const int colours = d.random.range(2, 4);
    for (int index = 0; index < colours; ++index) d.append(colourList, number(d.colour(index)));
    // Grows with the number of colours listed as well as with the pressure, in steps of ten: 3
    // colours give 360 at the lowest pressure and 1200 at the highest.
    d.set(boss + "Health", 10 * d.byPressure(12 * colours, 40 * colours));
    d.set(boss + "AttackInterval", d.byPressure(4, 2));
    const PieceSpec dart{Dart, Colour::Any, d.random.chance(0.4f) ? SecondDart : None};
    // The number of darts is drawn outright and not through amount(), so sharing the level does
    // not reduce it.
    giveEach(d, put(d, spots(d, d.random.range(2, 5), Apart), dart), "DartCounter", d.byPressure(2, 4));
    setNastySurprises(d, boss + "Surprise");
}

void clown(Draft& d) {
    armForBoss(d, "boss", "ColorForBossHit");
    d.ask(Objective::Boss1);
}

void jester(Draft& d) {
    armForBoss(d, "boss2", "ColorForBoss2Hit");
    // Must follow armForBoss(), which hands the same path to setNastySurprises(). set() replaces
    // the whole text, so just these two surprises remain.
    d.set("boss2Surprise", fmt::format("{},{}", static_cast<int>(NegativeSurprise::SeveralSticky),
                                       static_cast<int>(NegativeSurprise::DoubleSticky)));
    d.set("boss2AttackTNTCount", 6);
    d.set("objectToAttackDart", "1,2");
    d.set("objectToAttackDartProb", "60,40");
    setNastySurprises(d, "CounterSurprise");
    d.ask(Objective::Boss2);
}

using namespace trait;
using enum Role;
using enum Stage;

// The first number rises from row to row, from 46 to 3556. The sucker places no piece and is the
// one entry in stage Rules.
constexpr Mechanic list[] = {
    {"clown", 46, 21, 0, Goal, Pieces, clown, byMoves | pest, pest},
    {"angels", 91, 14, 4, Obstacle, Pieces, angels, byMoves | help | clutter, clutter},
    {"devils", 102, 14, 5, Obstacle, Pieces, devils, byMoves | pest | clutter, pest | clutter},
    {"frogs", 166, 0, 2, Extra, Pieces, frogs, byMoves | pest, pest | traveller | route},
    {"stars", 361, 0, 4, Goal, Figures, stars, traveller, traveller | large | stony},
    {"sucker", 391, 0, 2, Extra, Rules, sucker, byMoves | pest, pest | route},
    {"spiders", 436, 23, 5, Extra, Pieces, spiders, byMoves | pest, pest},
    {"jester", 631, 28, 0, Goal, Pieces, jester, byMoves | pest, pest},
    {"bags", 691, 29, 5, Goal, Pieces, bags, byMoves | traveller, traveller | large},
    {"puffers", 841, 32, 5, Goal, Pieces, puffers, byMoves | pest, pest},
    {"robots", 946, 34, 5, Goal, Pieces, robots, byMoves | traveller | pest, traveller | pest | large},
    {"beetles", 1966, 42, 6, Goal, Pieces, beetles, byMoves},
    {"eaters", 3556, 48, 6, Goal, Pieces, eaters, byMoves | pest, pest},
};

}  // namespace

std::span<const Mechanic> creatureMechanics() { return list; }

}  // namespace puffmere::levels
