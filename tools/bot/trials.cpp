/*
 * Builds test levels from named building blocks. A table of pieces, a set of functions for larger
 * features and the range of cell codes are gathered into one list of mechanics, each of which
 * either writes to a level draft or supplies mischief for the bot to perform. A request is split
 * into names, a mixture among them is replaced by picks from the seed, and the parts are then
 * applied in turn to one shared draft. Since the parts draw from the same draft, their order, and
 * the order of rolls inside each, decides what level a seed gives.
 */
#include "bot/trials.h"

#include <fmt/ranges.h>

#include "bot/draft.h"
#include "bot/mischief.h"
#include "level/settings/conveyor_settings.h"
#include "prelude/parse.h"

// Codes and ids are the numbers of docs/level-format.md.
namespace puffmere::bot {
namespace {

// Late enough for every power and mode, and without a tutorial.
constexpr int trialLevel = 600;
constexpr int mostInMixture = 7;
// Some finales are played out, and others skipped at any point.
constexpr std::uint64_t longestFinale = 30;

// Holds either a function that writes to the draft or a mischief, not both: an empty add is what
// tells trial to use the mischief.
struct Mechanic {
    std::string name;
    std::function<void(Draft&)> add;
    void (*mischief)(Random&) = nullptr;
};

// Marks a number that a row does not have. It cannot be 0, which is a real id: the butterfly falls
// in from the top under it.
constexpr int none = -1;

// A piece as it stands on the starting board, falls in from the top, and is asked for.
struct PieceRow {
    std::string_view name;
    int code = none;
    int fromTop = none;
    int order = none;
    bool coloured = false;  // the code and the id add its colour
    bool counted = false;   // it takes a counter from the top
    std::vector<std::pair<std::string, std::string>> settings;
};

// Names must be unique and free of "+", since trial takes the first match and splits requests at
// that sign. Several rows may share a number and differ by colour or settings: the mine stands at
// 20 itself, the colour blast at 20 plus a colour.
const std::vector<PieceRow> pieceRows{
    {"butterfly", 8, 0},
    {"licorice", 9, 1, 21},
    {"double-licorice", 96, 45, 21},
    {"cascade-licorice", none, 38, 21, false, true},
    {"cascade-double-licorice", none, 46, 21, false, true},
    {"rainbow", 10, 2},
    {"rock", 11, 3, 41},
    {"frog", 12, 4, none, false, false, {{"RockCounter", "2"}}},
    {"horizontal-stripe", 13, 5},
    {"vertical-stripe", 14, 6},
    {"wrapper", 15, 7},
    {"timer-bomb", none, 8},
    {"power-breaker", 16, none, 8},
    {"extra-time", 17, 9},
    {"extra-moves", 18, 10},
    {"one-colour", 19},
    {"colour-run", none, 54, none, true, true},
    {"mine", 20, none, 9},
    {"colour-blast", 20, 11, 22, true, true, {{"ColorBlast", "3,6,9"}}},
    {"gift", 27, 18, 20, true, true, {{"MultiMatch", "1,2,3"}}},
    {"key", 41, 25, 23, true},
    {"disco-ball", 50, 34},
    {"angel", 51, none, 26, false, false, {{"posBugMove", "2"}}},
    {"devil", 52, none, 27, false, false, {{"negBugMove", "3"}}},
    {"angel-egg", 53, 35, 28, false, false, {{"posBugMove", "2"}}},
    {"devil-egg", 54, 36, 29, false, false, {{"negBugMove", "3"}}},
    {"wobbler", 75, none, 30, true},
    {"teddy", 83, 37, 31},
    {"jumper", 84, none, 10, false, false, {{"beetleMoveCount", "1,2,3"}}},
    {"bee", 85, none, 11},
    {"shell-generator", 87, none, 40},
    {"locker", 88, none, 14},
    {"rocket", 90},
    {"balloon-eater", 91, 44, 15},
    {"plus-cell", 92},
    {"spider",
     95,
     none,
     none,
     false,
     false,
     {{"spiderBugMove", "2"}, {"topSpiderCounter", "3"}, {"topSpiderInterval", "3"}, {"topSpiderAddMove", "2"}}},
    {"counter-object", 97, 47, none, false, true, {{"CounterObject", "2,2,4"}}},
    {"candy-bag", 97, 47, 35, true},
    {"netted-butterfly", 106, none, 37, true},
    {"bubble-fish",
     114,
     none,
     38,
     false,
     false,
     {{"bubbleFishMove", "2"}, {"topBubbleFishCounter", "3"}, {"topBubbleFishInterval", "3"}}},
    {"colour-generator", 121, none, none, true, false, {{"colorGeneratorCount", "3"}}},
    {"mystery", 128, 61, none, true, false, {{"PosMysteryProb", "50"}, {"NegMysteryProb", "50"}}},
    {"power-charger", 135, none, none, true, false, {{"powerChargerCounters", "3,5,8"}}},
    {"box",
     86,
     69,
     12,
     false,
     false,
     {{"ColorToDisplayDC/ColorNoDC", "1,3,5"},
      {"ColorToDisplayDC/ColorProbDC", "30,30,40"},
      {"ColorToDisplayDC/ColorCountDC", "2,3,5"}}},
};

// The colour is rolled anew at each use, so the pieces of one coloured row differ among themselves
// and from those sent from the top.
void addPieces(Draft& draft, const PieceRow& row) {
    const auto colour = [&] { return row.coloured ? draft.anyColour() : 0; };
    const int count = draft.roll(2, 4);
    for (int made = 0; made < count && row.code != none; ++made) draft.scatterPieces(row.code + colour(), 1);
    if (row.fromTop != none) {
        const int id = row.fromTop + colour();
        draft.sendFromTop(id, 4, draft.roll(1, 3), row.counted ? std::optional(3) : std::nullopt);
    }
    // A piece that also falls in is ordered in a larger number than was scattered: with a count of
    // 3 the rock asks for 5, so the supply from the top is needed, while the angel asks for just
    // its 3. A roll of 0 leaves the piece on the board without an order.
    if (row.order != none && draft.roll(0, 3) > 0) draft.order(row.order, row.fromTop == none ? count : count + 2);
    for (const auto& [name, value] : row.settings) draft.set(name, value);
}

// The separate tests let one code raise several goals, for a cell can have both jelly and a cover.
// When the second roll gives 0, the cells are mere obstacles and no goal is added.
void addCells(Draft& draft, CellCode code) {
    const CellLayers layers = layersOf(code);
    const int count = draft.roll(3, 7);
    draft.scatterCells(number(code), count);
    if (draft.roll(0, 3) == 0) return;
    if (layers.jellyLayers > 0) draft.ask(Objective::Jelly);
    if (layers.cover == Cover::Stone) draft.ask(Objective::Stone);
    if (layers.cover == Cover::Jam) draft.order(number(OrderId::Jam), 0);
    if (layers.cover == Cover::Layered) draft.order(number(OrderId::LayeredCover), count);
    if (layers.cover == Cover::Cloud) draft.order(number(OrderId::Cloud), 0);
}

// One colour is rolled and shared by all the numbers, so that the keys, 41 and 25 plus the colour
// as in the table of pieces, match the locks. The order asks for as many locks as are scattered
// here.
void addLocks(Draft& draft) {
    const int colour = draft.anyColour();
    draft.scatterPieces(34 + colour, 2);
    draft.scatterPieces(41 + colour, 3);
    draft.sendFromTop(25 + colour, 6, 1);
    draft.set("LockCounter", "1,3");
    draft.order(number(OrderId::Lock), 2);
}

void addIngredients(Draft& draft) {
    draft.scatterPieces(49, 1);
    draft.sendFromTop(33, 2, draft.roll(1, 4));
    draft.set("Ingredient", 3);
    draft.ask(Objective::Ingredients);
}

void addStars(Draft& draft) {
    draft.scatterPieces(105, 2);
    draft.scatterPieces(106, 1);
    draft.order(number(OrderId::Star), 2);
}

// The prefix is "top" or "bottom" and becomes part of the setting names. The exit is named after
// the opposite edge, so robots from the top get a bottom exit column, and a roll of 1 leaves that
// setting out.
void addRobots(Draft& draft, const std::string& from) {
    draft.scatterPieces(114 + draft.anyColour(), draft.roll(0, 1));
    draft.set(from + "MovingObj", draft.anyColour() - 1);
    draft.set(from + "MovingObjCounter", 4);
    draft.set(from + "MovingObjInterval", "2/3");
    draft.set(from + "MovingObjAddMove", draft.roll(0, 2));
    if (draft.roll(0, 1) == 0) draft.set(from == "top" ? "movingObjBottomExitCol" : "movingObjTopExitCol", 0);
    draft.order(number(OrderId::Robot), 4);
}

// Lists its top left cell under the prefix, and gives it.
std::optional<CellPos> place(Draft& draft, const std::string& prefix, int height, int width) {
    // X holds the row and Y the column. When there is no room nothing is appended, and callers
    // must then skip their own appends as well, or the lists that describe one object by position
    // would fall out of step.
    const std::optional<CellPos> corner = draft.claim(height, width);
    if (!corner) return std::nullopt;
    draft.append(prefix + "X", corner->row);
    draft.append(prefix + "Y", corner->column);
    return corner;
}

void addRing(Draft& draft) {
    // Rings 1 and 2 take 2 by 2 cells and ring 3 takes 3 by 3; the size is listed as 101, 102 or
    // 103.
    const int ring = draft.roll(1, 3), size = ring == 3 ? 3 : 2;
    if (!place(draft, "RingBlock", size, size)) return;
    draft.append("RingSizeRow", 100 + ring);
    draft.append("RingSizeCol", 0);
    draft.order(number(OrderId::Ring), 1);
}

void addBirds(Draft& draft) {
    // The first bird has a fixed outline and the second one of two others. One that finds no room
    // is passed over without stopping the next.
    for (const int outline : {101, draft.roll(0, 1) == 0 ? 102 : 1011}) {
        if (!place(draft, "PrincessBlock", 3, 3)) continue;
        draft.append("PrincessSizeRow", outline);
        draft.append("PrincessSizeCol", 0);
        draft.ask(Objective::Birds);
    }
    for (const char* name : {"FillPrincess", "DoubleLayer"}) draft.set(name, draft.roll(0, 1) == 0 ? "True" : "False");
}

void addGummy(Draft& draft) {
    // Shape 1 is 2 by 2, shape 2 is 3 rows by 2 columns, and shape 3 is 3 by 3.
    const int shape = draft.roll(1, 3), height = shape == 1 ? 2 : 3, width = shape == 3 ? 3 : 2;
    const std::optional<CellPos> corner = place(draft, "GummyBlock", height, width);
    if (!corner) return;
    // Walks the claimed rectangle row by row: with a width of 2, index 3 is row 1, column 1. Every
    // cell of it gets one of the two codes.
    for (int index = 0; index < height * width; ++index)
        draft.setCell(*corner + CellPos{index / width, index % width}, draft.roll(42, 43));
    draft.append("GummyId", shape);
    draft.order(number(OrderId::Gummy), 0);
}

void addPositiveArea(Draft& draft) {
    // Starting at 2 at the most and 4 long at the most, an area reaches no further than row or
    // column 5.
    for (const char* name : {"posAreaX", "posAreaY"}) draft.append(name, draft.roll(0, 2));
    for (const char* name : {"posAreaWidth", "posAreaHeight"}) draft.append(name, draft.roll(3, 4));
}

void addWalls(Draft& draft) {
    for (int wall = draft.roll(4, 10); wall > 0; --wall) {
        // Stopping one short of the last row and column keeps the second cell on the board: it is
        // the one below when down is 1, and the one to the right when it is 0.
        const int row = draft.roll(0, draft.rows - 2), column = draft.roll(0, draft.columns - 2),
                  down = draft.roll(0, 1);
        const bool breakable = draft.roll(0, 2) > 0;
        draft.addElement(
            fmt::format("<Stick><Block1Row>{}</Block1Row><Block1Col>{}</Block1Col><Block2Row>{}</"
                        "Block2Row><Block2Col>{}</Block2Col>"
                        "<IsBreakable>{}</IsBreakable><Count>{}</Count></Stick>\n",
                        row, column, row + down, column + 1 - down, breakable ? "True" : "False", draft.roll(1, 2)));
    }
}

// The foot of one column feeds the lower part of another, which a closed gap cuts off from above.
void addTeleport(Draft& draft) {
    const std::optional<CellPos> gap = draft.claim(2, 1);
    if (!gap) return;
    draft.setCell(*gap, number(CellCode::ClosedGap));
    // The offset runs from 1 to columns - 1, so the entry never shares the gap's column. With 9
    // columns, a gap in column 7 and a roll of 4 give (7 + 4) % 9 = 2. The entry is written first,
    // then the cell under the gap as the exit.
    const int column = (gap->column + draft.roll(1, draft.columns - 1)) % draft.columns;
    draft.set("teleportBlocks", fmt::format("{}_{};{}_{}", draft.rows - 1, column, gap->row + 1, gap->column));
}

// Sets one moving row and one moving column. The interval is 1 to 3 when moves drive them, and
// doubled to 2, 4 or 6 when the clock does.
void addConveyors(Draft& draft, ConveyorMode mode) {
    draft.set("SwipeMode", static_cast<int>(mode));
    for (const std::string axis : {"Row", "Col"}) {
        draft.append(fmt::format("Swipe{0}/{0}Id", axis), draft.roll(0, 5));
        draft.append("Swipe" + axis + "/Direction", draft.roll(0, 1));
        draft.append("Swipe" + axis + "/Interval", draft.roll(1, 3) * (mode == ConveyorMode::ByClock ? 2 : 1));
    }
}

// The first text is the prefix of the boss's settings; the colour setting is passed whole because
// its name does not follow that pattern.
void addBoss(Draft& draft, const std::string& boss, const std::string& colours, Objective objective) {
    draft.ask(objective);
    draft.set(boss + "AttackInterval", draft.roll(1, 3));
    draft.set(boss + "Health", draft.roll(100, 400));
    draft.set(colours, draft.anyColour());
    draft.set("boss2AttackTNTCount", 3);
    // One id comes from each of three separate ranges. A braced list is evaluated from left to
    // right, so the rolls keep this order for a given seed.
    for (const int id : {draft.roll(0, 22), draft.roll(23, 44), draft.roll(101, 104)}) {
        draft.append(boss + "Surprise", id);
        draft.append(boss + "SurpriseProb", -1);
    }
    draft.set("objectToAttackDart", "1,2");
    draft.set("objectToAttackDartProb", "50,50");
    draft.scatterPieces(93, 1);
    draft.scatterPieces(94, 1);
}

// The surprises that the built-in ranges leave out, and more of the others.
void addSurprises(Draft& draft) {
    // Each name gets a second list ending in "Prob", matched by position, so an id must never be
    // appended without its entry there.
    const auto list = [&](const std::string& name, int least, int most) {
        for (int entry = 0; entry < 3; ++entry) {
            draft.append(name, draft.roll(least, most));
            draft.append(name + "Prob", -1);
        }
    };
    for (const char* name : {"PosBugSurprise", "posMysterySurprise"}) list(name, 58, 89);
    for (const char* name : {"NegBugSurprise", "negMysterySurprise", "CounterSurprise"}) list(name, 28, 44);
    // The lists put no piece on the board by themselves, so these three rows are added along with
    // them. They are found by name, and renaming a row in the table would silently drop it here.
    for (const PieceRow& row : pieceRows) {
        if (row.name == "angel" || row.name == "devil" || row.name == "mystery") addPieces(draft, row);
    }
}

void addParty(Draft& draft) {
    draft.set("onfireCondition", draft.roll(1, 2));
    draft.set("totalMatchForOnFire", draft.roll(2, 12));
}

// The order of this list counts: pickMixture draws from it, so inserting or moving an entry
// changes the mixtures that seeds give.
std::vector<Mechanic> allMechanics() {
    std::vector<Mechanic> all{
        {"score", [](Draft& d) { d.ask(Objective::Score), d.set("TargetScore", 20'000); }},
        {"colour", [](Draft& d) { d.order(d.anyColour() - 1, 35); }},
        {"timed", [](Draft& d) { d.set("Mode", "Time"), d.set("TotalTime", d.roll(20, 60)); }},
        {"sucker", [](Draft& d) { d.set("SuckingObjectInterval", d.roll(1, 3)), d.set("ColorsToSuck", d.roll(1, 3)); }},
        {"lock", addLocks},
        {"ingredient", addIngredients},
        {"star", addStars},
        {"top-robot", [](Draft& d) { addRobots(d, "top"); }},
        {"bottom-robot", [](Draft& d) { addRobots(d, "bottom"); }},
        {"ring", addRing},
        {"bird", addBirds},
        {"gummy", addGummy},
        {"positive-area", addPositiveArea},
        {"wall", addWalls},
        {"teleport", addTeleport},
        {"conveyor", [](Draft& d) { addConveyors(d, ConveyorMode::AfterMoves); }},
        {"clock-conveyor", [](Draft& d) { addConveyors(d, ConveyorMode::ByClock); }},
        {"boss", [](Draft& d) { addBoss(d, "boss", "ColorForBossHit", Objective::Boss1); }},
        {"second-boss", [](Draft& d) { addBoss(d, "boss2", "ColorForBoss2Hit", Objective::Boss2); }},
        {"surprises", addSurprises},
        {"party", addParty},
        {"powers", {}, usePowers},
        {"disco", {}, startParties},
        {"interruptions", {}, interruptMoves},
        {"scribbles", {}, scribble},
    };
    // The function keeps a reference to its row, which works because the table is constant and
    // lives as long as the program. The cell code below is copied instead, as it is local to the
    // loop.
    for (const PieceRow& row : pieceRows)
        all.push_back({std::string(row.name), [&row](Draft& d) { addPieces(d, row); }});
    for (int code = 0; code < cellCodeLimit; ++code) {
        const auto cell = static_cast<CellCode>(code);
        if (layersOf(cell).cover == Cover::Web) continue;
        all.push_back({fmt::format("cell-{}", code), [cell](Draft& d) { addCells(d, cell); }});
    }
    return all;
}

// Must stay below pieceRows: objects in one source file are initialised in the order of their
// definition, and allMechanics reads that table.
const std::vector<Mechanic> mechanics = allMechanics();

// The cell codes are much alike, and would crowd out the rest.
std::vector<std::string> pickMixture(std::uint64_t seed) {
    // The inverted seed gives the choice of names a different starting point from the draft, which
    // uses the seed as it is.
    Random chance(~seed);
    std::vector<std::string> names;
    // Repeats until it has the wanted number of different names, so the list must hold at least
    // mostInMixture of them. A cell name that is drawn is turned down half the time.
    for (const int count = chance.range(2, mostInMixture + 1); std::ssize(names) < count;) {
        const std::string& name = chance.pick(mechanics).name;
        const bool passedOver = name.starts_with("cell-") && chance.chance(0.5f);
        if (!passedOver && std::ranges::count(names, name) == 0) names.push_back(name);
    }
    return names;
}

std::vector<std::string> partsOf(std::string_view name, std::uint64_t seed) {
    std::vector<std::string> parts = split(name, '+');
    // However often "mixture" appears, it is removed and replaced once, with the picks at the end:
    // "rock+mixture+wall" becomes rock, wall and then the picks.
    if (std::erase(parts, mixture) > 0) std::ranges::copy(pickMixture(seed), std::back_inserter(parts));
    return parts;
}

}  // namespace

std::vector<std::string> trialNames() {
    std::vector<std::string> names;
    names.reserve(mechanics.size());
    for (const Mechanic& mechanic : mechanics) names.push_back(mechanic.name);
    return names;
}

// The level is named after the resolved parts, so a mixture's name spells out what was picked, and
// asking for that name with the same seed applies the same parts in the same order. The seed also
// sets the patience with the finale, from 0 to 29: seed 65 gives 5.
Attempt trial(std::string_view name, std::uint64_t seed) {
    const std::vector<std::string> names = partsOf(name, seed);
    Draft draft(seed);
    Orders orders{.patienceWithFinale = static_cast<float>(seed % longestFinale)};
    for (const std::string& part : names) {
        const auto mechanic = std::ranges::find(mechanics, part, &Mechanic::name);
        if (mechanic == mechanics.end()) throw std::invalid_argument("there is no mechanic named " + part);
        mechanic->add ? mechanic->add(draft) : orders.mischief.push_back(mechanic->mischief);
    }
    return {trialLevel, driver::LevelFile{fmt::to_string(fmt::join(names, "+")), draft.text()}, seed, orders};
}

}  // namespace puffmere::bot
