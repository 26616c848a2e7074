// A level as the designer edits it: every number kept as the text that was typed, every list at its full length.
// The editor's windows change it; normalise() and toXml() turn it into the document that the game reads.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "level/cell_pos.h"

namespace puffmere::editor {

// Index 0 is "normal" (a piece that keeps the colour it lands on), then the colours 1 to 7 of the game.
inline constexpr std::size_t colourSlots = 8;
inline constexpr std::size_t placementSlots = 15;
inline constexpr std::size_t fromTopKinds = 70;
inline constexpr std::size_t orderKinds = 42;
inline constexpr std::size_t colourWindows = 10;
inline constexpr std::size_t swipeLines = 9;
inline constexpr std::size_t movingKinds = 7;

// The per-colour counts of the pieces that surprises make. The element of a count is the colour word and the
// family's suffix, as "redGiftCount".
enum class CountFamily { Move, Hc, Gift, Time, Lock, LockCounter, LockFromBoss, LockFromBoss2 };
inline constexpr std::size_t countFamilies = 8;
using ColourCounts = std::array<std::array<std::string, colourSlots>, countFamilies>;  // "-1": not set

// The order in which a list names its ids: those of a loaded document keep their place, which the game may show or
// draw by; ids chosen later follow in ascending order.
struct Sequence {
    std::vector<std::size_t> loaded;
    template <class Chosen>
    std::vector<std::size_t> of(std::size_t ids, Chosen&& isChosen) const {
        std::vector<std::size_t> order;
        for (const std::size_t id : loaded) {
            if (id < ids && isChosen(id) && std::ranges::count(order, id) == 0) order.push_back(id);
        }
        for (std::size_t id = 0; id < ids; ++id) {
            if (isChosen(id) && std::ranges::count(order, id) == 0) order.push_back(id);
        }
        return order;
    }
    bool operator==(const Sequence&) const = default;
};

// A weighted choice of ids: which ids are chosen, and the weight text of each id. A loaded document may choose ids
// that the editor has no row for; they stay as they are.
struct Choice {
    std::vector<bool> chosen;
    std::vector<std::string> weights;
    Sequence sequence;

    explicit Choice(std::size_t ids = 0) : chosen(ids, false), weights(ids, "-1") {}
    bool any() const;
    bool operator==(const Choice&) const = default;
};

// A choice that the level uses only while its switch is on.
struct Section {
    bool on = false;
    Choice list;
    bool operator==(const Section&) const = default;
};

// A bird or a ring: its top-left cell and its size, an outline number when `custom`.
struct Cage {
    std::string row = "-1", column = "-1", sizeRows = "-1", sizeColumns = "-1";
    bool custom = false;
    bool flip = false;  // birds only
    bool complete() const;
    bool operator==(const Cage&) const = default;
};

struct Stick {
    std::string row1, column1, row2, column2;
    bool breakable = false;
    std::string count = "0";
    bool operator==(const Stick&) const = default;
};

// Texts of one placement row of the gummies (row, column, shape), shell generators (throw interval, shells, chances)
// or positive areas (row, column, width, height); "-1" leaves the row empty.
using PlacementRow = std::array<std::string, 4>;
struct Placements {
    std::array<PlacementRow, placementSlots> rows;
    Placements() { rows.fill({"-1", "-1", "-1", "-1"}); }
    bool operator==(const Placements&) const = default;
};

struct FromTopKind {
    bool on = false;
    std::string count = "0", interval = "0", counter = "0";
    bool operator==(const FromTopKind&) const = default;
};

struct SwipeLine {
    bool on = false;
    std::string direction = "0", interval = "0";  // as stored: 0 towards the first row or column
    bool operator==(const SwipeLine&) const = default;
};

struct Swipes {
    bool on = false;
    std::array<SwipeLine, swipeLines> lines;
    bool operator==(const Swipes&) const = default;
};

struct MovingKind {
    bool on = false;
    std::string count = "0", interval = "0", addMove = "0";
    bool operator==(const MovingKind&) const = default;
};

struct MovingObjects {
    bool on = false;
    std::array<MovingKind, movingKinds> kinds;
    bool operator==(const MovingObjects&) const = default;
};

struct Boss {
    std::string attackInterval = "0", health = "0";
    Choice surprise{37};
    std::array<bool, colourSlots> hitColours{};  // entry 0 is never used
    Sequence hitSequence;
    bool operator==(const Boss&) const = default;
};

struct ColourWindowRow {
    std::array<std::string, colourSlots> weights;
    ColourWindowRow() { weights.fill("0"); }
    bool operator==(const ColourWindowRow&) const = default;
};

struct OrderKind {
    bool on = false;
    std::string count = "0";
    bool operator==(const OrderKind&) const = default;
};

struct DoubleCounterColour {
    bool on = false;
    std::string chance = "-1", count = "1";
    bool operator==(const DoubleCounterColour&) const = default;
};

enum class Objective { Score, Jelly, Orders, Stone, Birds, Ingredient, Boss1, Boss2 };
inline constexpr std::size_t objectiveCount = 8;

// One board of codes, row by row.
struct CodeGrid {
    int rows = 0, columns = 0;
    std::vector<int> codes;
    int at(int row, int column) const { return codes.at(std::size_t(row) * columns + column); }
    int& at(int row, int column) { return codes.at(std::size_t(row) * columns + column); }
    bool contains(int row, int column) const { return row >= 0 && row < rows && column >= 0 && column < columns; }
    bool operator==(const CodeGrid&) const = default;
};

struct LevelDraft {
    CodeGrid cells;   // cell codes
    CodeGrid pieces;  // piece codes, of the same size
    std::vector<Stick> sticks;
    // Entries and exits in turn; an empty slot was freed and pairs with nothing.
    std::vector<std::optional<CellPos>> teleports;

    std::string colours = "7", author = "Def";
    bool moves = true;
    std::string movesOrTime = "25";
    std::array<std::string, 3> stars{"0", "0", "0"};

    std::array<bool, objectiveCount> objectives{};
    std::string targetScore = "0", targetIngredient, ingredientExitCol, ingredientEntryCol;
    int onFire = 0;  // 0 none, 1 the player's own matches, 2 every match
    std::string totalMatchForOnFire = "0";
    std::array<OrderKind, orderKinds> orders;
    Sequence orderSequence;
    std::array<std::string, 7> orderChances{"-1", "-1", "-1", "-1", "-1", "-1", "-1"};

    std::vector<Cage> birds = std::vector<Cage>(placementSlots);
    bool fillBirds = false, doubleLayerBirds = false, birdsAreObjective = true;
    bool ringsUsed = false;
    std::vector<Cage> rings = std::vector<Cage>(placementSlots);
    Placements gummies, shells, areas;

    bool byMove = false;
    std::string windowCount = "0";  // how many colour windows are used
    std::array<std::string, colourWindows> windowEnds{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    std::array<ColourWindowRow, colourWindows> windows;
    // The level gave its one window in the short form, in which the colours that it names no weight for share what
    // the weights leave; the window form leaves them out. It stays in that form while it is one window to move 0.
    bool shortColourForm = false;
    std::array<DoubleCounterColour, colourSlots> doubleCounter;
    Sequence doubleCounterSequence;

    bool fromTop = false;
    std::array<FromTopKind, fromTopKinds> top;
    bool spidersFromTop = false, bubbleFishFromTop = false;
    std::string topSpiderCounter, topSpiderInterval, topSpiderAddMove;
    std::string topBubbleFishCounter, topBubbleFishInterval, topBubbleFishAddMove;
    MovingObjects topMoving, bottomMoving;
    std::string movingObjTopExitCol, movingObjBottomExitCol;
    bool onBoardReverse = false;
    std::string onBoardReverseIds, powerChargerCounters, powerChargerPowers;

    std::string rocketDir = "0", posBugMove = "0", negBugMove = "0", spiderMove = "0", bubbleFishMove = "0";
    std::string colorGeneratorCount = "0", beetleMoveCount = "0", rockMove = "0", extraMove = "0", extraTime = "0";
    std::string lockCounter = "0", dartCounter = "0", surprisePowerCount = "0", colorBlastCount = "0";
    std::string counterObjCount = "0", eggPosAddMove, eggNegAddMove, frogMoveCount = "-1";
    bool useSuckingObject = false;
    std::string suckCount = "1", colorSuckObjectInterval = "2";

    Boss boss1, boss2;
    std::string boss2TntCount = "0";
    Choice dartAttack{3};

    Section posBug{false, Choice(90)}, posMystery{false, Choice(90)};
    Section negBug{false, Choice(31)}, negMystery{false, Choice(31)};
    Section counterObject{false, Choice(45)}, spider{false, Choice(6)};
    std::string posMysteryChance = "-1", negMysteryChance = "-1";
    ColourCounts counts = [] {
        ColourCounts all;
        for (auto& family : all) family.fill("-1");
        return all;
    }();
    Choice surprisePowers{7}, areaPowers{5};

    Swipes swipeRows, swipeColumns;
    bool swipesByMove = true;

    // Optional counters that the loaded document lacked although its pieces needed them: the game then uses its
    // own default, so they stay out of the file until the designer edits them.
    std::set<std::string> absentCounters;

    bool objective(Objective kind) const { return objectives[std::size_t(kind)]; }
    bool& objective(Objective kind) { return objectives[std::size_t(kind)]; }
    std::string& count(CountFamily family, std::size_t colour) { return counts[std::size_t(family)][colour]; }
    const std::string& count(CountFamily family, std::size_t colour) const {
        return counts[std::size_t(family)][colour];
    }

    bool operator==(const LevelDraft&) const = default;
};

// A new board of `rows` x `columns` open cells with random pieces.
CodeGrid openGrid(int rows, int columns, int code);

}  // namespace puffmere::editor
