/*
 * Turns the XML text of a level into the editor's draft. After a size check and the parse, a
 * reader walks the document in a fixed order: sticks, grids and objectives first, then the
 * settings in the order of the schema, and last the counters that are missing although the
 * finished draft uses their pieces. Most values stay text, as the editor's fields hold them;
 * numbers are parsed where they serve as an index, a cell code or a size. A broken rule throws a
 * private exception that ends the reading at once and becomes the error of the result, beside
 * whatever had been read by then.
 */
#include "editor/level_loader.h"

#include <fmt/format.h>

#include <pugixml.hpp>
#include <stdexcept>

#include "editor/level_schema.h"
#include "editor/level_writer.h"
#include "engine/core/paths.h"
#include "engine/storage/xml_text.h"
#include "level/level_parser.h"
#include "prelude/parse.h"

namespace puffmere::editor {
namespace {

// A type of its own, so that loadDraft turns only the reader's own complaints into an error text;
// other exceptions pass through it.
struct LoadFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn lets callers such as yesNo end in a call of it without a return value.
[[noreturn]] void fail(const std::string& problem) { throw LoadFault(problem); }

// Blanks around the number are ignored, but the message quotes the text as it stood in the file.
int wholeNumber(std::string_view text, std::string_view where) {
    const std::optional<int> value = parseInt(trim(text));
    if (!value) fail(fmt::format("{}: \"{}\" is not a whole number", where, text));
    return *value;
}

bool yesNo(std::string_view text, std::string_view where) {
    if (engine::equalsInAnyCase(trim(text), "true")) return true;
    if (engine::equalsInAnyCase(trim(text), "false")) return false;
    fail(fmt::format("{}: \"{}\" is neither True nor False", where, text));
}

// Guards the places where a number from the file picks an array entry. With a size of 8, the texts
// "0" to "7" pass, while "8" and "-1" fail.
std::size_t index(std::string_view text, std::size_t size, std::string_view where) {
    const int value = wholeNumber(text, where);
    if (value < 0 || std::size_t(value) >= size) fail(fmt::format("{}: there is no entry {}", where, value));
    return std::size_t(value);
}

// Beyond the editor's rows, up to the largest of the game's vocabularies.
constexpr std::size_t largestSurpriseId = 999;

// Holds the document's root and the objectives as the file gave them; the draft is passed into
// each step. A step fills its part of the draft or throws, and leaves the draft's defaults where
// an optional element is absent.
class Reader {
public:
    explicit Reader(pugi::xml_node root) : root_(root) {}

    void read(LevelDraft& d) {
        readSticks(d);
        readGrids(d);
        // The objectives decide which other settings are read.
        readObjectives(d);
        for (const SchemaRow& row : schema()) {
            if (row.group == Group::None)
                readSetting(row, d);
            else
                readGroup(row.group, d);
        }
        // Asked only now, since the answer depends on the filled draft: a cell, piece or surprise
        // read above may be what uses a counter.
        const UsedPieces pieces = usedPieces(d);
        for (const SchemaRow& row : schema()) {
            // Notes the elements that have a fallback and belong to pieces the level uses, but
            // that the file lacks. The test for Uses::Nothing must come before the lookup, so that
            // rows without a condition never index `pieces`.
            if (row.fallback && row.kept && row.condition != Uses::Nothing && pieces[std::size_t(row.condition)] &&
                !has(row.element))
                d.absentCounters.insert(row.element);
        }
        if (pieces[std::size_t(Uses::DoubleCounter)] && !has("ColorToDisplayDC"))
            d.absentCounters.insert("ColorToDisplayDC");
    }

private:
    // An absent element gives pugixml's null node, whose text is empty and whose children are null
    // again, so text() needs no check of its own and returns "".
    pugi::xml_node child(const char* name) const { return root_.child(name); }
    bool has(const char* name) const { return bool(child(name)); }
    std::string text(const char* name) const { return child(name).text().get(); }
    // Checks only that the element is there. An empty one passes and returns "", which the caller
    // must cope with.
    std::string required(const char* name) const {
        if (!has(name)) fail(fmt::format("{} is missing", name));
        return text(name);
    }
    static std::string required(pugi::xml_node parent, const char* name) {
        const pugi::xml_node node = parent.child(name);
        if (!node) fail(fmt::format("{}/{} is missing", parent.name(), name));
        return node.text().get();
    }

    // Searches at any depth below the root, unlike child(), which sees direct children only.
    // Sticks and grid rows are therefore found whatever elements wrap them.
    std::vector<pugi::xml_node> descendants(const char* name) const {
        std::vector<pugi::xml_node> found;
        for (const pugi::xpath_node& node : root_.select_nodes(fmt::format(".//{}", name).c_str()))
            found.push_back(node.node());
        return found;
    }

    // The positions stay unparsed text; only IsBreakable is checked here. Without a Count element
    // the stick keeps the default of its type.
    void readSticks(LevelDraft& d) const {
        for (const pugi::xml_node stick : descendants("Stick")) {
            Stick read{required(stick, "Block1Row"), required(stick, "Block1Col"), required(stick, "Block2Row"),
                       required(stick, "Block2Col"), yesNo(required(stick, "IsBreakable"), "Stick/IsBreakable")};
            if (stick.child("Count")) read.count = stick.child("Count").text().get();
            d.sticks.push_back(read);
        }
    }

    void readGrids(LevelDraft& d) const {
        const std::vector<pugi::xml_node> cellRows = descendants("BlockTag");
        if (cellRows.empty()) fail("the level has no BlockTag row");
        // The first row sets the width of the whole board and the number of rows its height. Each
        // later BlockTag row must match that width, or loading fails.
        const int columns = int(split(cellRows[0].text().get()).size());
        const int rows = int(cellRows.size());
        // Both grids get their full size before any code is read. The loop below overwrites each
        // cell or fails, so the fill value matters only for the pieces.
        d.cells = openGrid(rows, columns, 46);
        d.pieces = openGrid(rows, columns, 0);
        for (int row = 0; row < rows; ++row) {
            const std::vector<std::string> codes = split(cellRows[std::size_t(row)].text().get());
            if (int(codes.size()) != columns)
                fail(fmt::format("BlockTag {} has {} cells, not {}", row + 1, codes.size(), columns));
            for (int column = 0; column < columns; ++column)
                d.cells.at(row, column) = wholeNumber(codes[std::size_t(column)], "BlockTag");
        }
        // Short and missing piece rows leave random pieces.
        const std::vector<pugi::xml_node> pieceRows = descendants("CandyTag");
        // Unlike the cells, piece rows may differ from the board's size: with 9 columns, a row of
        // 7 codes sets the first 7 pieces, and one of 11 has its last 2 ignored.
        for (int row = 0; row < std::min(rows, int(pieceRows.size())); ++row) {
            const std::vector<std::string> codes = split(pieceRows[std::size_t(row)].text().get());
            for (int column = 0; column < std::min(columns, int(codes.size())); ++column)
                d.pieces.at(row, column) = wholeNumber(codes[std::size_t(column)], "CandyTag");
        }
    }

    void readObjectives(LevelDraft& d) {
        const std::vector<std::string> flags = split(required("Objectives"));
        // Flags past the known objectives are ignored, and objectives past the end of a short list
        // stay off.
        for (std::size_t i = 0; i < std::min(flags.size(), objectiveCount); ++i) {
            // Like the game: any letter case, blanks ignored, and anything else is off.
            objectives_[i] = engine::equalsInAnyCase(trim(flags[i]), "true");
        }
        // A boss switches these five off before anything else asks for them, so a boss level need
        // not have their elements: TargetScore, for one, is then not required. Birds are not among
        // them and are still read.
        if (objectives_[std::size_t(Objective::Boss1)] || objectives_[std::size_t(Objective::Boss2)]) {
            for (const Objective kind :
                 {Objective::Score, Objective::Jelly, Objective::Orders, Objective::Stone, Objective::Ingredient})
                objectives_[std::size_t(kind)] = false;
        }
        // The draft shows at most one boss, while objectives_ keeps both flags. With both on, the
        // draft has Boss1 alone, and readBosses reads just the first boss.
        d.objectives = objectives_;
        if (d.objective(Objective::Boss1)) d.objective(Objective::Boss2) = false;
    }

    bool objective(Objective kind) const { return objectives_[std::size_t(kind)]; }

    // The row names the draft's field by a pointer to member. The text is copied unparsed, and the
    // element's mere presence turns on the switch that belongs to it, if the row has one.
    void readSetting(const SchemaRow& row, LevelDraft& d) const {
        if (!has(row.element)) return;
        d.*row.field = text(row.element);
        if (row.switched) d.*row.switched = true;
    }

    void readGroup(Group group, LevelDraft& d) const {
        switch (group) {
            case Group::None: break;
            case Group::Mode:
                // Compared exactly: any text but "Moves" makes it a timed level, which then needs
                // TotalTime instead of NoOfMoves.
                d.moves = required("Mode") == "Moves";
                d.movesOrTime = required(d.moves ? "NoOfMoves" : "TotalTime");
                break;
            case Group::Birds:
                if (objective(Objective::Birds)) readBirds(d);
                break;
            case Group::Teleports: readTeleports(d); break;
            case Group::Rings:
                // The row list alone decides whether the level has rings. Once it is there, the
                // other ring lists may be absent, since `required` is false.
                if (has("RingBlockX")) {
                    d.ringsUsed = true;
                    d.rings = cages("Ring", false);
                }
                break;
            case Group::Placements:
                // The first element of each list decides whether that kind of placement is read at
                // all, so the order of the names matters, as does the column each one fills.
                readPlacements(d.gummies, {"GummyBlockX", "GummyBlockY", "GummyId"});
                readPlacements(d.shells, {"shellG_OnCount", "shellG_ThrowCnt", "shellG_shellPro"});
                readPlacements(d.areas, {"posAreaX", "posAreaY", "posAreaWidth", "posAreaHeight"});
                break;
            case Group::Objectives: readObjectiveSettings(d); break;
            case Group::ColourWindows: readColourWindows(d); break;
            case Group::Orders: readOrders(d); break;
            case Group::FromTop: readFromTop(d); break;
            case Group::DoubleCounter: readDoubleCounter(d); break;
            case Group::Stars: {
                const std::vector<std::string> stars = split(required("Star"));
                // More than three scores are accepted and the rest ignored; fewer would let copy_n
                // read past the end.
                if (stars.size() < 3) fail("Star needs three scores");
                std::copy_n(stars.begin(), 3, d.stars.begin());
                break;
            }
            case Group::TopSpiders:
                readTopCreatures(d.spidersFromTop, {"topSpiderCounter", "topSpiderInterval", "topSpiderAddMove"},
                                 {&d.topSpiderCounter, &d.topSpiderInterval, &d.topSpiderAddMove}, "spiderBugMove",
                                 d.spiderMove);
                break;
            case Group::TopBubbleFish:
                readTopCreatures(d.bubbleFishFromTop,
                                 {"topBubbleFishCounter", "topBubbleFishInterval", "topBubbleFishAddMove"},
                                 {&d.topBubbleFishCounter, &d.topBubbleFishInterval, &d.topBubbleFishAddMove},
                                 "bubbleFishMove", d.bubbleFishMove);
                break;
            case Group::MovingObjects:
                readMoving(d.topMoving, "topMovingObj");
                readMoving(d.bottomMoving, "bottomMovingObj");
                break;
            case Group::Bosses: readBosses(d); break;
            case Group::Surprises: readSurprises(d); break;
            case Group::AreaPowers: readPowers(d.areaPowers, "PosAreaPower", {"1", "2", "3", "4", "5"}); break;
            case Group::SurprisePowers:
                readPowers(d.surprisePowers, "SurprisePower", {"1", "2", "3", "4", "9", "10", "11"});
                break;
            case Group::Swipes:
                readSwipes(d.swipeRows, "SwipeRow", "RowId");
                readSwipes(d.swipeColumns, "SwipeCol", "ColId");
                // Only the exact text "1" turns swipes by move off; without the element the
                // draft's default stays.
                if (has("SwipeMode")) d.swipesByMove = text("SwipeMode") != "1";
                break;
            case Group::Sticks: break;  // read first, wherever they stand
        }
    }

    // A size of 101 or more is an outline: "10" and its number.
    std::vector<Cage> cages(const std::string& prefix, bool required) const {
        const auto list = [&](const char* suffix) {
            const std::string name = prefix + suffix;
            if (!has(name.c_str())) {
                if (required) fail(fmt::format("{} is missing", name));
                return std::vector<std::string>{};
            }
            return split(text(name.c_str()));
        };
        const std::vector<std::string> rows = list("BlockX"), columns = list("BlockY");
        const std::vector<std::string> sizeRows = list("SizeRow"), sizeColumns = list("SizeCol");
        // At least placementSlots entries, so a short file still leaves empty rows to fill in; a
        // longer list is kept whole.
        std::vector<Cage> read(std::max(rows.size(), placementSlots));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Cage& cage = read[i];
            cage.row = rows[i];
            if (i < columns.size()) cage.column = columns[i];
            if (i < sizeRows.size()) {
                const int size = wholeNumber(sizeRows[i], prefix + "SizeRow");
                cage.custom = size >= 101;
                // The first two letters are the "10" of an outline: "103" becomes outline 3, while
                // "3" stays a plain size of 3. The limit is 101, so "100" is still a plain size.
                cage.sizeRows = cage.custom ? sizeRows[i].substr(2) : sizeRows[i];
            }
            if (i < sizeColumns.size()) {
                const int size = wholeNumber(sizeColumns[i], prefix + "SizeCol");
                cage.sizeColumns = size >= 101 ? sizeColumns[i].substr(2) : sizeColumns[i];
            }
        }
        return read;
    }

    void readBirds(LevelDraft& d) const {
        d.birds = cages("Princess", true);
        if (has("PrincessFlip")) {
            const std::vector<std::string> flips = split(text("PrincessFlip"));
            // The vector may have more entries than the file has birds; flips past its end are
            // dropped.
            for (std::size_t i = 0; i < flips.size() && i < d.birds.size(); ++i)
                d.birds[i].flip = yesNo(flips[i], "PrincessFlip");
        }
        d.fillBirds = yesNo(required("FillPrincess"), "FillPrincess");
        if (has("IsPrincessObj")) d.birdsAreObjective = yesNo(text("IsPrincessObj"), "IsPrincessObj");
        // Must follow the reading of IsPrincessObj, since a boss overrides what the file says
        // there.
        if (objective(Objective::Boss1) || objective(Objective::Boss2)) d.birdsAreObjective = false;
        d.doubleLayerBirds = yesNo(required("DoubleLayer"), "DoubleLayer");
    }

    void readTeleports(LevelDraft& d) const {
        if (!has("teleportBlocks")) return;
        for (const std::string& entry : split(text("teleportBlocks"), ';')) {
            // Cells are parted by semicolons and their numbers by an underscore: "3_4;5_6" gives
            // row 3, column 4 and row 5, column 6.
            const std::vector<std::string> parts = split(entry, '_');
            if (parts.size() != 2) fail(fmt::format("teleportBlocks: \"{}\" is not a row and a column", entry));
            d.teleports.push_back(
                CellPos{wholeNumber(parts[0], "teleportBlocks"), wholeNumber(parts[1], "teleportBlocks")});
        }
    }

    void readPlacements(Placements& placements, std::vector<const char*> elements) const {
        if (!has(elements[0])) return;
        // Each element holds one column of the window's table, so the values are turned on their
        // side: X values 1 and 2, Y values 3 and 4 and ids 5 and 6 become the rows 1, 3, 5 and 2,
        // 4, 6.
        for (std::size_t column = 0; column < elements.size(); ++column) {
            const std::vector<std::string> values = split(required(elements[column]));
            if (values.size() > placementSlots)
                fail(fmt::format("{} has more than {} entries", elements[column], placementSlots));
            for (std::size_t row = 0; row < values.size(); ++row) placements.rows[row][column] = values[row];
        }
    }

    void readObjectiveSettings(LevelDraft& d) const {
        if (objective(Objective::Score)) d.targetScore = required("TargetScore");
        if (objective(Objective::Ingredient)) {
            // The ingredient count must be there, but the two column lists may be absent and then
            // become empty text.
            d.targetIngredient = required("Ingredient");
            d.ingredientExitCol = text("IngredientExitCol");
            d.ingredientEntryCol = text("IngredientEntryCol");
        }
        if (has("onfireCondition")) {
            d.onFire = text("onfireCondition") == "1" ? 1 : 2;
            const std::string matches = required("totalMatchForOnFire");
            // The element must exist once onfireCondition does, yet an empty one keeps the draft's
            // default count.
            if (!matches.empty()) d.totalMatchForOnFire = matches;
        }
    }

    void readColourWindows(LevelDraft& d) const {
        const pugi::xml_node windows = child("ColorToDisplay");
        if (!windows) return;
        // The short form: one list of colours and one of chances, without windows. It becomes a
        // single window, and shortColourForm remembers how the file wrote it.
        if (windows.child("ColorNo") && windows.child("ColorProb")) {
            const std::vector<std::string> colours = split(windows.child("ColorNo").text().get());
            const std::vector<std::string> chances = split(windows.child("ColorProb").text().get());
            d.byMove = true;
            d.windowCount = "1";
            d.shortColourForm = true;
            std::size_t next = 0;
            for (std::size_t colour = 0; colour < 7; ++colour) {
                const bool listed = std::ranges::count(colours, std::to_string(colour + 1)) > 0;
                // A chance is used up only by a listed colour: with colours 1 and 3 and chances 40
                // and 60, the weights begin 40, 0, 60. A listed colour without a chance left gets
                // 0.
                d.windows[0].weights[colour] = listed && next < chances.size() ? chances[next++] : "0";
            }
            return;
        }
        const auto rows = windows.children("Probability");
        if (!windows.child("ProbCount") || rows.begin() == rows.end()) return;
        const std::vector<std::string> ends = split(windows.child("ProbCount").text().get());
        // Checked before the copy, because windowEnds has a fixed size and the copy itself checks
        // nothing. The tests on the rows and their weights below guard their arrays in the same
        // way.
        if (ends.size() > colourWindows) fail(fmt::format("ColorToDisplay has more than {} windows", colourWindows));
        d.byMove = true;
        std::ranges::copy(ends, d.windowEnds.begin());
        d.windowCount = std::to_string(ends.size());
        std::size_t window = 0;
        for (const pugi::xml_node row : rows) {
            if (window == colourWindows) fail(fmt::format("ColorToDisplay has more than {} windows", colourWindows));
            const std::vector<std::string> weights = split(row.text().get());
            if (weights.size() > colourSlots) fail("ColorToDisplay: a Probability has more than 8 weights");
            std::ranges::copy(weights, d.windows[window++].weights.begin());
        }
    }

    void readOrders(LevelDraft& d) const {
        if (!objective(Objective::Orders)) return;
        const pugi::xml_node orders = child("Orders");
        if (!orders) fail("Orders is missing");
        const std::vector<std::string> kinds = split(required(orders, "No"));
        const std::vector<std::string> counts = split(required(orders, "Counts"));
        // Makes chosen[i] valid for each count below. Fewer counts than kinds are allowed; the
        // remaining orders keep their default count.
        if (counts.size() > kinds.size()) fail("Orders/Counts is longer than Orders/No");
        std::vector<std::size_t> chosen;
        for (const std::string& kind : kinds) {
            chosen.push_back(index(kind, orderKinds, "Orders/No"));
            d.orders[chosen.back()].on = true;
        }
        // Keeps the order in which the file lists the kinds, which the flags in d.orders cannot
        // show. Kinds 4 and 2 with counts 10 and 20 store the sequence 4, 2 and give order 4 the
        // count 10.
        d.orderSequence.loaded = chosen;
        for (std::size_t i = 0; i < counts.size(); ++i) d.orders[chosen[i]].count = counts[i];
        if (orders.child("Prob")) {
            const std::vector<std::string> chances = split(orders.child("Prob").text().get());
            for (std::size_t i = 0; i < chances.size() && i < chosen.size(); ++i) {
                // There can be order kinds without a chance field, so a chance for one of those is
                // skipped.
                if (chosen[i] < d.orderChances.size()) d.orderChances[chosen[i]] = chances[i];
            }
        }
    }

    void readFromTop(LevelDraft& d) const {
        const pugi::xml_node top = child("FromTop");
        if (!top) return;
        d.fromTop = true;
        const std::vector<std::string> kinds = split(required(top, "No"));
        const std::vector<std::string> counts = split(required(top, "Counts"));
        const std::vector<std::string> intervals = split(required(top, "Interval"));
        if (counts.size() < kinds.size() || intervals.size() < kinds.size())
            fail("FromTop: Counts and Interval need an entry for each kind");
        std::vector<std::string> counters;
        if (top.child("Counter")) counters = split(top.child("Counter").text().get());
        std::size_t nextCounter = 0;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const std::size_t id = index(kinds[i], fromTopKinds, "FromTop/No");
            FromTopKind& kind = d.top[id];
            kind.on = true;
            kind.count = counts[i];
            kind.interval = intervals[i];
            // Counter has entries only for these kinds, so it needs an index of its own. For the
            // kinds 3, 12, 40 and 38 with counters 5 and 7, kind 12 gets 5 and kind 38 gets 7. A
            // change to this set shifts the counters of the kinds after it.
            const bool hasCounter =
                (id >= 12 && id <= 25) || id == 38 || id == 46 || id == 47 || (id >= 55 && id <= 61);
            if (hasCounter && nextCounter < counters.size()) kind.counter = counters[nextCounter++];
        }
    }

    void readDoubleCounter(LevelDraft& d) const {
        const pugi::xml_node planes = child("ColorToDisplayDC");
        if (!planes) return;
        const std::vector<std::string> colours = split(required(planes, "ColorNoDC"));
        const std::vector<std::string> chances = split(required(planes, "ColorProbDC"));
        const std::vector<std::string> counts = split(required(planes, "ColorCountDC"));
        // All three lists are indexed by the same position below, so the shorter ones must reach
        // as far as the colours. Longer ones are accepted.
        if (chances.size() < colours.size() || counts.size() < colours.size())
            fail("ColorToDisplayDC: each colour needs a chance and a count");
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const std::size_t id = index(colours[i], colourSlots, "ColorNoDC");
            d.doubleCounterSequence.loaded.push_back(id);
            d.doubleCounter[id] = {true, chances[i], counts[i]};
        }
    }

    void readTopCreatures(bool& isOn, std::array<const char*, 3> elements, std::array<std::string*, 3> fields,
                          const char* moveElement, std::string& move) const {
        // Only the counter element switches the creatures on. The other values are read even
        // without it, so they are kept while the creatures are off.
        if (has(elements[0])) isOn = true;
        for (std::size_t i = 0; i < 3; ++i) {
            if (has(elements[i])) *fields[i] = text(elements[i]);
        }
        if (has(moveElement)) move = text(moveElement);
    }

    void readMoving(MovingObjects& moving, const std::string& prefix) const {
        if (!has(prefix.c_str())) return;
        moving.on = true;
        const std::vector<std::string> kinds = split(text(prefix.c_str()));
        const std::vector<std::string> counts = split(required((prefix + "Counter").c_str()));
        const std::vector<std::string> intervals = split(required((prefix + "Interval").c_str()));
        std::vector<std::string> addMoves;
        if (has((prefix + "AddMove").c_str())) addMoves = split(text((prefix + "AddMove").c_str()));
        if (counts.size() < kinds.size() || intervals.size() < kinds.size())
            fail(fmt::format("{}: each kind needs a counter and an interval", prefix));
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const std::optional<int> kind = parseInt(kinds[i]);
            // A kind the editor does not know is skipped instead of failing the load. The position
            // still advances, so the counters and intervals of later kinds stay matched.
            if (!kind || *kind < 0 || *kind >= int(movingKinds)) continue;
            MovingKind& entry = moving.kinds[std::size_t(*kind)];
            entry.on = true;
            entry.count = counts[i];
            entry.interval = intervals[i];
            if (i < addMoves.size()) entry.addMove = addMoves[i];
        }
    }

    void readChoice(Choice& choice, const char* idsElement, const char* chancesElement) const {
        const std::vector<std::string> ids = split(text(idsElement));
        const std::vector<std::string> chances = split(required(chancesElement));
        if (chances.size() < ids.size()) fail(fmt::format("{} is shorter than {}", chancesElement, idsElement));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::size_t id = index(ids[i], largestSurpriseId + 1, idsElement);
            // The lists grow to fit an id beyond the editor's rows: id 50 in a list of 40 makes it
            // 51 long, the new entries between unchosen with weight "-1". The index check above
            // limits the id to 999, so a file cannot make them longer than 1000.
            if (id >= choice.chosen.size()) {
                choice.chosen.resize(id + 1, false);
                choice.weights.resize(id + 1, "-1");
            }
            choice.chosen[id] = true;
            choice.weights[id] = chances[i];
            choice.sequence.loaded.push_back(id);
        }
    }

    // Each colour has an element of its own, named by countElement. Absent ones leave the draft's
    // count alone.
    void readCounts(LevelDraft& d, CountFamily family) const {
        for (std::size_t colour = 0; colour < colourSlots; ++colour) {
            const std::string element = countElement(family, colour);
            if (has(element.c_str())) d.count(family, colour) = text(element.c_str());
        }
    }

    // The flags say which colours hit the boss, and the sequence keeps the order in which the file
    // names them.
    void readHitColours(Boss& boss, const char* element) const {
        if (!has(element)) return;
        for (const std::string& colour : split(text(element))) {
            const std::size_t id = index(colour, colourSlots, element);
            boss.hitColours[id] = true;
            boss.hitSequence.loaded.push_back(id);
        }
    }

    void readBosses(LevelDraft& d) const {
        if (objective(Objective::Boss1)) {
            d.boss1.attackInterval = required("bossAttackInterval");
            d.boss1.health = required("bossHealth");
            if (has("bossSurprise")) {
                readChoice(d.boss1.surprise, "bossSurprise", "bossSurpriseProb");
                if (has("frogMoveCount")) d.frogMoveCount = text("frogMoveCount");
                readCounts(d, CountFamily::LockFromBoss);
            }
            readHitColours(d.boss1, "ColorForBossHit");
        }
        // Asks objectives_, where both bosses may be on, so the first must be ruled out here. The
        // second boss's elements are then neither read nor required.
        if (objective(Objective::Boss2) && !objective(Objective::Boss1)) {
            d.boss2.attackInterval = required("boss2AttackInterval");
            d.boss2.health = required("boss2Health");
            d.boss2TntCount = required("boss2AttackTNTCount");
            if (has("objectToAttackDart")) readChoice(d.dartAttack, "objectToAttackDart", "objectToAttackDartProb");
            if (has("boss2Surprise")) {
                readChoice(d.boss2.surprise, "boss2Surprise", "boss2SurpriseProb");
                if (has("frogMoveCount")) d.frogMoveCount = text("frogMoveCount");
                readCounts(d, CountFamily::LockFromBoss2);
            }
            readHitColours(d.boss2, "ColorForBoss2Hit");
        }
    }

    void readSurprises(LevelDraft& d) const {
        using F = CountFamily;
        // One row of the table below: a section of the draft, the elements that fill it, and the
        // colour counts that its surprises need. `share` and `shareField` are both set or both
        // null.
        struct Group {
            Section& section;
            const char* ids;
            const char* chances;
            const char* share;
            std::string* shareField;
            std::vector<F> families;
        };
        const Group groups[]{
            {d.posBug, "PosBugSurprise", "PosBugSurpriseProb", nullptr, nullptr, {F::Move, F::Hc, F::Gift, F::Time}},
            {d.posMystery,
             "posMysterySurprise",
             "posMysterySurpriseProb",
             "PosMysteryProb",
             &d.posMysteryChance,
             {F::Move, F::Hc, F::Gift, F::Time}},
            {d.spider, "spiderSurprise", "spiderSurpriseProb", nullptr, nullptr, {}},
            {d.negBug, "NegBugSurprise", "NegBugSurpriseProb", nullptr, nullptr, {F::Lock}},
            {d.negMystery,
             "negMysterySurprise",
             "negMysterySurpriseProb",
             "NegMysteryProb",
             &d.negMysteryChance,
             {F::Lock}},
            {d.counterObject, "CounterSurprise", "CounterSurpriseProb", nullptr, nullptr, {F::LockCounter}},
        };
        for (const Group& group : groups) {
            if (!has(group.ids)) continue;
            group.section.on = true;
            if (group.share && has(group.share)) *group.shareField = text(group.share);
            readChoice(group.section.list, group.ids, group.chances);
            for (const F family : group.families) readCounts(d, family);
            // True for the rows whose only family is Lock or LockCounter: negBug, negMystery and
            // counterObject. They share one frogMoveCount, so reading it more than once gives the
            // same value.
            if (group.families == std::vector{F::Lock} || group.families == std::vector{F::LockCounter}) {
                if (has("frogMoveCount")) d.frogMoveCount = text("frogMoveCount");
            }
        }
    }

    void readPowers(Choice& choice, const std::string& prefix, std::vector<std::string> codes) const {
        if (!has((prefix + "List").c_str())) return;
        const std::vector<std::string> ids = split(text((prefix + "List").c_str()));
        const std::vector<std::string> chances = split(required((prefix + "Prob").c_str()));
        if (chances.size() < ids.size()) fail(fmt::format("{}Prob is shorter than {}List", prefix, prefix));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // The draft stores a power by its place in `codes`, not by its code: among the
            // surprise powers, "9" is at place 4. Codes are compared as text, and unknown ones are
            // skipped together with their chance.
            const auto slot = std::ranges::find(codes, ids[i]);
            if (slot == codes.end()) continue;
            const std::size_t at = std::size_t(slot - codes.begin());
            choice.chosen[at] = true;
            choice.weights[at] = chances[i];
            choice.sequence.loaded.push_back(at);
        }
    }

    void readSwipes(Swipes& swipes, const char* element, const char* idElement) const {
        const pugi::xml_node group = child(element);
        if (!group) return;
        swipes.on = true;
        const std::vector<std::string> ids = split(required(group, idElement));
        const std::vector<std::string> directions = split(required(group, "Direction"));
        const std::vector<std::string> intervals = split(required(group, "Interval"));
        if (directions.size() < ids.size() || intervals.size() < ids.size())
            fail(fmt::format("{}: each line needs a direction and an interval", element));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // The id picks the line, so the file may list lines in any order; if an id comes
            // twice, the later entry replaces the earlier one.
            SwipeLine& line = swipes.lines[index(ids[i], swipeLines, idElement)];
            line = {true, directions[i], intervals[i]};
        }
    }

    // A handle that does not own the tree: the document in loadDraft must outlive the reader.
    pugi::xml_node root_;
    // The file's flags after the boss rule. They can differ from the draft's, which drop the
    // second boss when both are on.
    std::array<bool, objectiveCount> objectives_{};
};

}  // namespace

// Never throws a LoadFault: a caller must look at `error` before using the draft, which after a
// fault holds what was read up to that point. The size is checked before the parser sees the text.
LoadedDraft loadDraft(std::string_view xml) {
    LoadedDraft loaded;
    if (xml.size() > largestDocument) {
        loaded.error = fmt::format("the document is larger than {} bytes", largestDocument);
        return loaded;
    }
    pugi::xml_document document;
    // The parser skips document types and knows no entities but the five of XML itself: a document from the level
    // server can name no file and no address.
    const engine::XmlRead result = engine::loadXml(document, xml, levelXmlBounds);
    if (!result) {
        loaded.error = fmt::format("not XML: {} at byte {}", result.error, result.offset);
        return loaded;
    }
    try {
        // The root element is taken whatever its name; a document of another kind fails later, at
        // the first element it lacks.
        Reader(document.document_element()).read(loaded.draft);
    } catch (const LoadFault& fault) {
        loaded.error = fault.what();
    }
    return loaded;
}

// Only builds the path; whether the file exists is left to the caller.
std::filesystem::path defaultLevelFile() { return engine::contentFolder() / "data/Xmls/Levels/DefaultLevel.xml"; }

}  // namespace puffmere::editor
