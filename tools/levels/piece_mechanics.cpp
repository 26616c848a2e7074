// The mechanics of pieces that wait for the player: things to collect, blockers and helpers.
#include <algorithm>

#include "levels/mechanics.h"
#include "levels/placing.h"

namespace puffmere::levels {
namespace {

using enum PieceKind;
using enum Spacing;

// The next piece of an order comes so often that the last one is there in good time.
int intervalFor(int arrivals) {
    constexpr int lastArrival = 14;
    // Four arrivals come every 3, two are held to 5, and twenty would round down to 0 but are
    // raised to 1. The inner max guards the division when nothing is left to arrive.
    return std::clamp(lastArrival / std::max(arrivals, 1), 1, 5);
}

// Some lie ready and the rest come from the top, with spares for those that get stuck.
void supply(Draft& d, const PieceSpec& piece, OrderId order, int wanted, std::optional<int> counter = {}) {
    // About half lie ready, but between 2 and 6 are asked for: 14 wanted asks for 6. The count
    // that comes back may differ a little, so the lines below use ready.
    const int ready = put(d, spots(d, std::clamp(wanted / 2, 2, 6), Apart, Zone::Anywhere), piece);
    // The number sent does not go down by what lies ready; only the interval does. With 14 wanted
    // and 6 ready, 16 are sent, one every 14 / 8 = 1.
    d.sendFromTop(piece, wanted + 2, intervalFor(wanted - ready), counter);
    d.order(order, std::max(wanted, ready));
}

Cells heap(Draft& d, int count) {
    Cells cells;
    // Cells come from the heart of the pattern outwards, not row by row as from spots.
    for (const Spot spot : area(d, count, [&](CellPos pos) { return d.at(pos).isVacant() && d.depthOf(pos) >= 2; }))
        cells.push_back(spot.pos);
    return cells;
}

// A few specials to open with.
void presents(Draft& d) {
    const Cells cells = spots(d, d.random.range(2, 5), Apart);
    const PieceKind kind = d.random.pick(std::array{StripeHorizontal, StripeVertical, Wrapper});
    // The second chance is thrown only when the first fails, so the odds are 15 percent
    // butterflies, 25.5 percent one kind without set colours and 59.5 percent in colours.
    if (d.random.chance(0.15f)) {
        // A cell in the middle column is its own mirror, and then only one butterfly is put down.
        // There is always a front cell, since spots throws rather than return none.
        put(d, {cells.front(), d.mirrored(cells.front())}, {Butterfly});
    } else if (d.random.chance(0.3f)) {
        put(d, cells, {kind});
    } else {
        putInColours(d, cells, kind, 3);
    }
    if (!d.timed && d.random.chance(0.4f)) d.sendFromTop({kind}, 3, 6);
}

// A chequered bed of one colour, in which matches come easily.
void flowerBed(Draft& d) {
    const bool isDrawnAtStart = d.random.chance(0.3f);
    const int sideParity = d.random.range(0, 2);
    const auto isOnChequer = [&](CellPos pos) {
        // With an even number of columns the two middle ones mirror each other side by side. Both
        // would fall on the same parity and touch, so they are left out.
        const bool isBesideTwin = d.mirrored(pos).column - pos.column == 1 || pos.column - d.mirrored(pos).column == 1;
        // Parity is taken from the nearer side, so both halves of the chequer mirror each other.
        return (pos.row + std::min(pos.column, d.mirrored(pos).column)) % 2 == sideParity && !isBesideTwin;
    };
    for (const Spot spot : area(d, 12, [&](CellPos pos) { return d.at(pos).isVacant() && isOnChequer(pos); })) {
        d.edit(spot.pos).sharesColour = isDrawnAtStart;
        if (!isDrawnAtStart) d.edit(spot.pos).piece.colour = d.colour(3);
    }
    if (!d.timed && d.random.chance(0.5f)) d.sendFromTop({Plain, d.colour(0)}, 4, 5, 5);
}

void gifts(Draft& d) {
    const int matches = d.byPressure(1, 3);
    // The count is what was really placed, as spots gives only about the number asked for. The
    // list of matches and the order must both agree with it.
    const int count = putInColours(d, spots(d, d.amount(3, 7), Apart, Zone::Anywhere), Gift, 3);
    giveEach(d, count, "MultiMatch", matches);
    d.sendFromTop({Gift, d.colour(0)}, 3, 6, matches);
    d.order(OrderId::Gift, count);
}

void lanterns(Draft& d) {
    const int count = putInColours(d, spots(d, d.amount(2, 6), Apart), ColourBlast, 3);
    giveEach(d, count, "ColorBlast", d.byPressure(10, 26));
    d.order(OrderId::ColourBlast, count);
}

void disco(Draft& d) {
    put(d, spots(d, 3, Apart, Zone::Anywhere), {DiscoBall});
    d.sendFromTop({DiscoBall}, 6, 3);
}

void fish(Draft& d) {
    const Cells starts = spots(d, std::min(2, d.amount(1, 4)), Apart, Zone::Upper);
    const int ready = put(d, starts, {Ingredient});
    // The order must cover the fish already on the board, and only the shortfall is sent from the
    // top.
    const int wanted = std::max(ready, d.amount(1, 6));
    if (wanted > ready) d.sendFromTop({Ingredient}, wanted - ready, 3);
    // The outermost columns are the hardest to clear.
    for (int column = 1; column + 1 < d.columns(); ++column) {
        // Columns without cells are left out, as nothing could enter there.
        if (!d.column(column).empty()) d.append("IngredientEntryCol", column);
    }
    d.set("Ingredient", wanted);
    d.ask(Objective::Ingredients);
}

void shells(Draft& d) {
    // Before bunches are known no chance is thrown at all, so this line also decides how the
    // random stream runs on.
    const bool thick = knows(d, "bunches") && d.random.chance(0.5f);
    const PieceSpec shell{Licorice, Colour::Any, thick ? PieceVariant::TwoLayers : PieceVariant::None};
    const int ready = put(d, heap(d, d.amount(8, thick ? 18 : 24)), shell);
    const int more = d.amount(2, 10);
    // Four more are sent than the order counts on, as spares.
    d.sendFromTop(shell, more + 4, intervalFor(more));
    d.order(OrderId::Licorice, ready + more);
}

void locks(Draft& d) {
    // A share above 0.9 means that locks are the recipe's only burden, since even a lead gets just
    // 0.85 beside another.
    const int colours = d.pressure >= 5 && d.share > 0.9f ? 2 : 1;
    const int count = putInColours(d, spots(d, d.amount(2, 5), Apart), Lock, colours);
    // With more than three locks the upper end of the counter drops from 3 to 2, so many locks are
    // not also the slowest.
    giveEach(d, count, "LockCounter", count > 3 ? d.byPressure(1, 2) : d.byPressure(1, 3));
    // Runs after the locks are on the draft, so that the search no longer sees their cells as
    // vacant. It asks for two keys for each colour.
    putInColours(d, spots(d, 2 * colours, Apart, Zone::Upper), Key, colours);
    // Keys of each lock colour keep coming without end, so the opening ones need not suffice. The
    // interval grows from 2 to 3 with a second colour, as two streams then share the top.
    for (int index = 0; index < colours; ++index) d.sendFromTop({Key, d.colour(index)}, Draft::endless, 1 + colours);
    d.order(OrderId::Lock, count);
}

void keys(Draft& d) { supply(d, {Key, d.colour(0)}, OrderId::Key, d.amount(4, 14)); }

void extraMoves(Draft& d) {
    put(d, spots(d, 2, Apart), {ExtraMoves});
    d.set("MoveAddValue", 2);
}

void teddies(Draft& d) { supply(d, {Teddy}, OrderId::Teddy, d.amount(4, 14)); }

void rainbows(Draft& d) { put(d, spots(d, d.amount(2, 3), Apart, Zone::Anywhere), {Rainbow}); }

void timerBombs(Draft& d) { d.sendFromTop({TimerBomb}, d.amount(1, 4), 6); }

void rockets(Draft& d) {
    constexpr int up = 1, right = 2, left = 4;
    const Cells cells = spots(d, 2, Apart);
    put(d, cells, {Rocket});
    // One direction is added for each rocket, in the order of cells. A rocket left of the middle
    // points right and one on the right points left, so both face inwards; one in the middle
    // column points up.
    for (const CellPos pos : cells)
        d.append("RocketDir", pos == d.mirrored(pos) ? up : pos < d.mirrored(pos) ? right : left);
}

void wobblers(Draft& d) {
    putInColours(d, spots(d, d.amount(3, 10), Apart), ObjB, 4);
    d.order(OrderId::ObjB);
}

// A plus cell hands its power to the cell below it.
void pluses(Draft& d) {
    for (const CellPos pos : spots(d, d.random.range(1, 4), Apart, Zone::Anywhere)) {
        const CellPos below = pos + CellPos{1, 0};
        // Some pluses may already be down when this throws. That does no harm, because the
        // generator drops the whole draft and draws anew.
        if (!d.at(below).isVacant()) throw NoRoom();
        put(d, {pos}, {Plain, Colour::Any, PieceVariant::PlusCell});
        d.edit(below).staysOpen = true;
    }
}

void dynamite(Draft& d) {
    const int fuse = d.byPressure(10, 6);
    // Those on the board and those from the top share one fuse, which goes from 10 towards 6 as
    // pressure rises.
    giveEach(d, put(d, spots(d, d.amount(2, 5), Apart, Zone::Anywhere), {CounterObject}), "CounterObject", fuse);
    d.sendFromTop({CounterObject}, d.amount(1, 4), 5, fuse);
    setNastySurprises(d, "CounterSurprise");
}

void nets(Draft& d) {
    putInColours(d, spots(d, d.amount(4, 12), Apart), NettedButterfly, 4);
    d.order(OrderId::NettedButterfly);
}

void sprays(Draft& d) {
    put(d, spots(d, d.random.range(1, 3), Apart), {ColourGenerator, d.colour(0)});
    d.set("colorGeneratorCount", d.random.range(3, 6));
}

void spinners(Draft& d) {
    putInColours(d, spots(d, 4, Apart, Zone::Anywhere), Mystery, 4);
    d.sendFromTop({Mystery, d.colour(1)}, 5, 3);
    setKindSurprises(d, "posMysterySurprise");
    setNastySurprises(d, "negMysterySurprise");
    // Good outcomes go from 80 down to 50 percent with pressure, and the other list takes the rest
    // so that both add up to 100.
    const int goodPercent = d.byPressure(80, 50);
    d.set("PosMysteryProb", goodPercent);
    d.set("NegMysteryProb", 100 - goodPercent);
}

void chargers(Draft& d) {
    const int count = putInColours(d, spots(d, d.random.range(2, 4), Apart), PowerCharger, 3);
    giveEach(d, count, "powerChargerCounters", d.byPressure(8, 14));
    // The range is drawn once, before the call, so all chargers of a level have the same power.
    giveEach(d, count, "powerChargerPowers", d.random.range(1, 4));
}

void crystals(Draft& d) {
    put(d, spots(d, d.amount(3, 10), Touching), {PowerBreaker});
    d.order(OrderId::PowerBreaker);
}

void mines(Draft& d) {
    put(d, spots(d, d.amount(3, 10), d.random.chance(0.5f) ? Touching : Apart), {Mine});
    d.order(OrderId::Mine);
}

void bees(Draft& d) {
    put(d, spots(d, d.amount(4, 14), Touching), {BeeInJar});
    d.order(OrderId::Bee);
}

void planes(Draft& d) {
    supply(d, {DoubleCounterBox}, OrderId::Plane, d.amount(4, 12));
    // The three lists run in parallel, with one entry for each of the two colours. The chances of
    // 50 add up to 100.
    for (int index = 0; index < 2; ++index) {
        d.append("ColorToDisplayDC/ColorNoDC", number(d.colour(index)));
        d.append("ColorToDisplayDC/ColorProbDC", 50);
        d.append("ColorToDisplayDC/ColorCountDC", 5);
    }
}

void clams(Draft& d) {
    const int count = put(d, spots(d, d.amount(2, 8), Apart), {ShellGenerator});
    // Never below 3: two clams get 3 and six get 6. Beyond four clams, the next value drops from 2
    // to 1.
    giveEach(d, count, "shellG_OnCount", std::max(3, count));
    giveEach(d, count, "shellG_ThrowCnt", count > 4 ? 1 : 2);
    giveEach(d, count, "shellG_shellPro", "70/30");
    d.order(OrderId::ShellGenerator);
}

void cakes(Draft& d) {
    put(d, heap(d, d.amount(6, 20)), {Locker});
    d.order(OrderId::Locker);
}

// They match only with each other, so they come thick and fast.
void rocks(Draft& d) {
    const int ready = put(d, spots(d, d.amount(6, 10), Apart, Zone::Anywhere), {Rock});
    d.sendFromTop({Rock}, Draft::endless, 1);
    // Counts all that lie ready and at least asks for more on top, which the endless supply above
    // can always provide.
    d.order(OrderId::Rock, ready + d.amount(1, 8));
}

using namespace trait;
using enum Role;
using enum Stage;

// The last two columns are traits and shuns, and goesWith checks them both ways, so one side is
// enough to keep a pair apart: rockets shun travellers, and fish need not mention rockets. A
// mechanic that carries and shuns the same trait keeps out others of its own sort. Rows need not
// follow their debuts, as the joined list is sorted by them. Recipes find a row by its name, so
// renaming one breaks the designs that use it.
constexpr Mechanic list[] = {
    {"presents", 3, 1, 4, Extra, Pieces, presents, help, help},
    {"flowerbed", 11, 2, 2, Extra, Floor, flowerBed, help, help},
    {"gifts", 6, 8, 4, Goal, Pieces, gifts, byMoves | clutter},
    {"lanterns", 8, 27, 4, Goal, Pieces, lanterns},
    {"disco", 9, 10, 3, Extra, Pieces, disco, byMoves | help | clutter, help | clutter},
    {"fish", 16, 0, 10, Goal, Pieces, fish, byMoves | traveller, traveller},
    {"shells", 26, 0, 7, Obstacle, Covers, shells, byMoves | clutter, clutter},
    {"locks", 33, 7, 6, Goal, Pieces, locks, byMoves | clutter, clutter},
    {"extramoves", 37, 6, 1, Extra, Pieces, extraMoves, byMoves | help, help},
    {"keys", 41, 0, 1, Goal, Pieces, keys, byMoves | clutter, clutter},
    {"teddies", 76, 16, 4, Goal, Pieces, teddies, byMoves | clutter, clutter},
    {"rainbows", 121, 0, 1, Extra, Pieces, rainbows, clutter, clutter | traveller},
    {"bombs", 151, 0, 3, Extra, Pieces, timerBombs, byMoves | pest, pest},
    {"rockets", 196, 17, 4, Extra, Pieces, rockets, help, help | traveller},
    {"wobblers", 226, 18, 6, Goal, Pieces, wobblers},
    {"pluses", 316, 20, 4, Extra, Pieces, pluses, help, help | route},
    {"dynamite", 556, 25, 4, Extra, Pieces, dynamite, byMoves | pest | clutter, pest | clutter},
    {"nets", 796, 31, 6, Goal, Pieces, nets},
    {"sprays", 1006, 35, 4, Extra, Pieces, sprays, help, help},
    {"spinners", 1366, 38, 4, Extra, Pieces, spinners, byMoves | clutter, clutter},
    {"chargers", 1516, 39, 4, Extra, Pieces, chargers, help, help},
    {"crystals", 1666, 40, 6, Obstacle, Pieces, crystals},
    {"mines", 1816, 41, 6, Obstacle, Pieces, mines},
    {"bees", 2146, 43, 7, Goal, Pieces, bees},
    {"planes", 2356, 44, 6, Goal, Pieces, planes, byMoves | clutter, clutter},
    {"clams", 2776, 46, 6, Obstacle, Pieces, clams, byMoves | pest, pest},
    {"cakes", 3001, 47, 7, Obstacle, Covers, cakes},
    {"rocks", 4306, 49, 8, Goal, Pieces, rocks, byMoves | clutter, clutter},
};

}  // namespace

// The table lasts as long as the program, so the span stays valid.
std::span<const Mechanic> pieceMechanics() { return list; }

}  // namespace puffmere::levels
