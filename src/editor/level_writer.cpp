/*
 * Turns a LevelDraft into the XML text of a level. toXml makes a Writer, which first works out the
 * pieces in use, then fills the two grids and walks the schema: plain rows go through
 * writeSetting, groups through writeGroup to a function of their own. These functions read the
 * draft, collect parallel lists of texts and hand them to Document, which appends elements in the
 * order of the calls, so the call order is the file order. Lists that belong together are filled
 * in the same pass, so that equal positions describe the same entry.
 */
#include "editor/level_writer.h"

#include <fmt/format.h>

#include <pugixml.hpp>
#include <sstream>

#include "level/bird_shapes.h"
#include "prelude/parse.h"

namespace puffmere::editor {
namespace {

// The index is the colour slot: 0 is "normal" and 1 to 7 are the colours, the same numbers that
// the colour lists in the file use.
constexpr const char* colourWords[colourSlots]{"normal", "blue", "orange", "purple", "yellow", "green", "red", "pink"};
// Indexed by the numeric value of CountFamily, so the order here has to follow the enumerators; a
// family inserted in the enum shifts the names of those after it.
constexpr const char* familySuffixes[countFamilies]{"MoveCount",         "HcCount",           "GiftCount",
                                                    "TimeCount",         "LockCount",         "LockCountCounter",
                                                    "LockCountFromBoss", "LockCountFromBoss2"};
// The index is the slot in the draft and the text is the code in the file. They part after slot 3:
// slot 4 is written as "9", and slots 5 and 6 as "10" and "11", the two that usedPieces looks at.
constexpr std::array surprisePowerCodes{"1", "2", "3", "4", "9", "10", "11"};
constexpr std::array areaPowerCodes{"1", "2", "3", "4", "5"};

// Describes one list of surprises by pointers to members, so that writeSurprises can serve all the
// lists with the same code. When chanceElement is null, chance is null too and is not read.
struct SurpriseGroup {
    Section LevelDraft::* section;
    const char* idsElement;
    const char* chancesElement;
    const char* chanceElement;  // the mystery objects' share, written first
    std::string LevelDraft::* chance;
    std::vector<CountFamily> families;
    bool frogs;
    bool giftsNeedPowers;
};

// The order of the entries is the order of the lists in the file. The families decide which counts
// per colour follow a list; the spider entry has none and writes just its ids and chances.
const std::vector<SurpriseGroup>& surpriseGroups() {
    using F = CountFamily;
    static const std::vector<SurpriseGroup> groups{
        {&LevelDraft::posBug,
         "PosBugSurprise",
         "PosBugSurpriseProb",
         nullptr,
         nullptr,
         {F::Move, F::Hc, F::Gift, F::Time},
         false,
         true},
        {&LevelDraft::posMystery,
         "posMysterySurprise",
         "posMysterySurpriseProb",
         "PosMysteryProb",
         &LevelDraft::posMysteryChance,
         {F::Move, F::Hc, F::Gift, F::Time},
         false,
         true},
        {&LevelDraft::spider, "spiderSurprise", "spiderSurpriseProb", nullptr, nullptr, {}, false, false},
        {&LevelDraft::negBug, "NegBugSurprise", "NegBugSurpriseProb", nullptr, nullptr, {F::Lock}, true, false},
        {&LevelDraft::negMystery,
         "negMysterySurprise",
         "negMysterySurpriseProb",
         "NegMysteryProb",
         &LevelDraft::negMysteryChance,
         {F::Lock},
         true,
         false},
        {&LevelDraft::counterObject,
         "CounterSurprise",
         "CounterSurpriseProb",
         nullptr,
         nullptr,
         {F::LockCounter},
         true,
         false},
    };
    return groups;
}

bool used(const UsedPieces& pieces, Uses kind) { return pieces[std::size_t(kind)]; }

// An empty list gives an empty text. An empty item keeps its place, so {"1", "", "3"} becomes
// "1,,3" and positions still agree with the lists beside it.
std::string joined(const std::vector<std::string>& items, const char* separator = ",") {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : separator) + items[i];
    return text;
}

std::string word(bool on) { return on ? "True" : "False"; }

// "0" counts as set here, unlike in isEmptyOrZero, since 0 is a valid row or column.
bool isSet(const std::string& text) { return !text.empty() && text != "-1"; }

// A section needs both its switch and at least one chosen id. usedPieces applies the same test, so
// a list that stays out of the file cannot bring counters into it.
bool written(const Section& section) { return section.on && section.list.any(); }

// The rows of a choice, as the document lists them: the chosen ids in ascending order.
std::vector<std::size_t> chosenIds(const Choice& choice) {
    return choice.sequence.of(choice.chosen.size(), [&](std::size_t id) { return bool(choice.chosen[id]); });
}

// Owns the XML tree under a "Level" root. root_ is a handle into document_ and is valid as long as
// document_ lives.
class Document {
public:
    Document() {
        root_ = document_.append_child("Level");
        // Created first to fix their place at the top of the file, whatever the schema order. They
        // are filled later through set or child; calling add for one of them would make a second
        // element of that name.
        for (const char* name : {"Block", "Candy", "NoOfColors", "Mode", "Objectives", "Star"})
            root_.append_child(name);
    }

    // Works for elements that exist already. For an unknown name pugixml returns a null node, and
    // the text is dropped without an error.
    void set(const char* name, const std::string& text) { root_.child(name).text().set(text.c_str()); }
    // Appends a new element on each call and does not look for one of the same name.
    pugi::xml_node add(const char* name) { return root_.append_child(name); }
    void add(const char* name, const std::string& text) { add(name).text().set(text.c_str()); }
    static void addTo(pugi::xml_node parent, const char* name, const std::string& text) {
        parent.append_child(name).text().set(text.c_str());
    }
    pugi::xml_node child(const char* name) { return root_.child(name); }

    std::string text() const {
        std::ostringstream out;
        // pugixml puts an XML declaration in front by itself and escapes characters such as & in
        // the texts, so callers pass them raw.
        document_.save(out, "    ", pugi::format_indent, pugi::encoding_utf8);
        return out.str();
    }

private:
    pugi::xml_document document_;
    pugi::xml_node root_;
};

// Writes one document: write appends to out_, so a second call on the same Writer would repeat the
// elements. Each level needs a new Writer.
class Writer {
public:
    explicit Writer(const LevelDraft& draft) : d_(draft), used_(usedPieces(draft)) {}

    std::string write() {
        writeGrids();
        for (const SchemaRow& row : schema()) {
            if (row.group == Group::None)
                writeSetting(row);
            else
                writeGroup(row.group);
        }
        return out_.text();
    }

private:
    // Makes one BlockTag and one CandyTag for each row of the board. Both grids are read with the
    // size of cells, so pieces must have at least that many rows and columns.
    void writeGrids() {
        for (int row = 0; row < d_.cells.rows; ++row) {
            std::vector<std::string> cells, pieces;
            for (int column = 0; column < d_.cells.columns; ++column) {
                cells.push_back(std::to_string(d_.cells.at(row, column)));
                pieces.push_back(std::to_string(d_.pieces.at(row, column)));
            }
            Document::addTo(out_.child("Block"), "BlockTag", joined(cells));
            Document::addTo(out_.child("Candy"), "CandyTag", joined(pieces));
        }
    }

    // Judges the text as it stands in the draft, before a fallback is put in. A row with
    // Skip::Never therefore reaches its fallback, while eggPosAddMove with "0" is left out.
    bool shouldWrite(const SchemaRow& row, const std::string& text) const {
        if (!used(used_, row.condition)) return false;
        if (row.switched && !(d_.*row.switched)) return false;
        if (row.skip == Skip::IfEmpty && text.empty()) return false;
        if (row.skip == Skip::IfEmptyOrZero && isEmptyOrZero(text)) return false;
        // A counter named in absentCounters stays out even when its piece is in use.
        return !d_.absentCounters.contains(row.element);
    }

    // Takes rows without a group, as field is dereferenced at once.
    void writeSetting(const SchemaRow& row) {
        const std::string& text = d_.*row.field;
        if (!shouldWrite(row, text)) return;
        // LockCounter with "0" is written as "1", and with "7" as "7". Without a fallback the text
        // goes out unchanged, so ColorsToSuck can be written as "0".
        const std::string value = row.fallback && isEmptyOrZero(text) ? row.fallback : text;
        // The one plain setting that Document has created beforehand, so its text is set in place.
        if (std::string_view(row.element) == "NoOfColors")
            out_.set(row.element, value);
        else
            out_.add(row.element, value);
    }

    void writeGroup(Group group) {
        switch (group) {
            case Group::None: break;
            case Group::Mode:
                // Mode has its place already, but the limit is appended. As no earlier row of the
                // schema appends anything, it comes directly after Star.
                out_.set("Mode", d_.moves ? "Moves" : "Time");
                out_.add(d_.moves ? "NoOfMoves" : "TotalTime", d_.movesOrTime);
                break;
            // Birds depend on their objective, while rings have a switch of their own.
            case Group::Birds: writeCages(d_.birds, d_.objective(Objective::Birds), true); break;
            case Group::Teleports: writeTeleports(); break;
            case Group::Rings: writeCages(d_.rings, d_.ringsUsed, false); break;
            case Group::Placements:
                // The number of names tells writePlacements how many texts of a row to use: three
                // for gummies and shells, four for areas.
                writePlacements(d_.gummies, {"GummyBlockX", "GummyBlockY", "GummyId"});
                writePlacements(d_.shells, {"shellG_OnCount", "shellG_ThrowCnt", "shellG_shellPro"});
                writePlacements(d_.areas, {"posAreaX", "posAreaY", "posAreaWidth", "posAreaHeight"});
                break;
            case Group::Objectives: writeObjectives(); break;
            case Group::ColourWindows: writeColourWindows(); break;
            case Group::Orders: writeOrders(); break;
            case Group::FromTop: writeFromTop(); break;
            case Group::DoubleCounter: writeDoubleCounter(); break;
            case Group::Stars: out_.set("Star", joined({d_.stars[0], d_.stars[1], d_.stars[2]})); break;
            case Group::TopSpiders:
                // The counter has to be the first of the settings, because writeTopCreatures uses
                // it to decide whether the others are written.
                writeTopCreatures(d_.spidersFromTop,
                                  {{"topSpiderCounter", d_.topSpiderCounter},
                                   {"topSpiderInterval", d_.topSpiderInterval},
                                   {"topSpiderAddMove", d_.topSpiderAddMove}},
                                  "spiderBugMove", d_.spiderMove, Uses::Spider);
                break;
            case Group::TopBubbleFish:
                writeTopCreatures(d_.bubbleFishFromTop,
                                  {{"topBubbleFishCounter", d_.topBubbleFishCounter},
                                   {"topBubbleFishInterval", d_.topBubbleFishInterval},
                                   {"topBubbleFishAddMove", d_.topBubbleFishAddMove}},
                                  "bubbleFishMove", d_.bubbleFishMove, Uses::BubbleFish);
                break;
            case Group::MovingObjects:
                writeMoving(d_.topMoving, "topMovingObj");
                writeMoving(d_.bottomMoving, "bottomMovingObj");
                break;
            case Group::Bosses: writeBosses(); break;
            case Group::Surprises:
                for (const SurpriseGroup& group : surpriseGroups()) writeSurprises(group);
                break;
            case Group::AreaPowers:
                if (d_.areaPowers.any()) writePowers(d_.areaPowers, areaPowerCodes, "PosAreaPower");
                break;
            case Group::SurprisePowers:
                // Powers need a gift to come out of, so a choice alone is not enough:
                // Uses::SurprisePower must be set by the board, the from-top list or a positive
                // surprise list. The area powers above depend on their choice alone.
                if (used(used_, Uses::SurprisePower) && d_.surprisePowers.any())
                    writePowers(d_.surprisePowers, surprisePowerCodes, "SurprisePower");
                break;
            case Group::Swipes:
                writeSwipes(d_.swipeRows, d_.cells.rows, "SwipeRow", "RowId");
                writeSwipes(d_.swipeColumns, d_.cells.columns, "SwipeCol", "ColId");
                // One mode serves rows and columns, so it is written once, after both, if either
                // is on.
                if (d_.swipeRows.on || d_.swipeColumns.on) out_.add("SwipeMode", d_.swipesByMove ? "0" : "1");
                break;
            case Group::Sticks: writeSticks(); break;
        }
    }

    // Serves birds and rings, which share four lists under different prefixes. An incomplete cage
    // is skipped in all the lists, which keeps them equally long.
    void writeCages(const std::vector<Cage>& cages, bool isOn, bool isBird) {
        if (!isOn) return;
        std::vector<std::string> rows, columns, sizeRows, sizeColumns, flips;
        // The limit counts slots, not written cages: an incomplete cage within the first
        // placementSlots still uses one up.
        for (std::size_t i = 0; i < std::min(cages.size(), placementSlots); ++i) {
            const Cage& cage = cages[i];
            if (!cage.complete()) continue;
            rows.push_back(cage.row);
            columns.push_back(cage.column);
            // A custom size is marked by putting "10" in front of the text, not by adding ten: "3"
            // becomes "103".
            sizeRows.push_back(cage.custom ? "10" + cage.sizeRows : cage.sizeRows);
            sizeColumns.push_back(cage.custom ? "10" + cage.sizeColumns : cage.sizeColumns);
            flips.push_back(word(cage.flip));
        }
        // Without a complete cage nothing is written, not even the flags for birds below.
        if (rows.empty()) return;
        const char* prefix = isBird ? "Princess" : "Ring";
        // The formatted name is a temporary that lives until the call returns; pugixml copies it
        // into the tree.
        out_.add(fmt::format("{}BlockX", prefix).c_str(), joined(rows));
        out_.add(fmt::format("{}BlockY", prefix).c_str(), joined(columns));
        out_.add(fmt::format("{}SizeRow", prefix).c_str(), joined(sizeRows));
        out_.add(fmt::format("{}SizeCol", prefix).c_str(), joined(sizeColumns));
        if (!isBird) return;
        out_.add("PrincessFlip", joined(flips));
        out_.add("FillPrincess", word(d_.fillBirds));
        out_.add("IsPrincessObj", word(d_.birdsAreObjective));
        out_.add("DoubleLayer", word(d_.doubleLayerBirds));
    }

    void writeTeleports() {
        std::vector<std::string> entries;
        // Empty slots are left out. Cells (2, 3) and (4, 5) give "2_3;4_5", with a semicolon
        // between the cells.
        for (const std::optional<CellPos>& slot : d_.teleports) {
            if (slot) entries.push_back(fmt::format("{}_{}", slot->row, slot->column));
        }
        if (!entries.empty()) out_.add("teleportBlocks", joined(entries, ";"));
    }

    // Turns rows of the draft into one list for each element. With three elements, the rows 1 2 3,
    // then 4 -1 5, then 6 7 8 give "1,6", "2,7" and "3,8": the middle row is dropped whole. The
    // elements must not be empty, since the first column is tested below.
    void writePlacements(const Placements& placements, std::vector<const char*> elements) {
        std::vector<std::vector<std::string>> columns(elements.size());
        for (const PlacementRow& row : placements.rows) {
            // Checks just the texts that have an element, so an unset fourth text does not drop a
            // gummy or shell.
            const bool complete = std::all_of(row.begin(), row.begin() + long(elements.size()), isSet);
            if (!complete) continue;
            for (std::size_t i = 0; i < elements.size(); ++i) columns[i].push_back(row[i]);
        }
        if (columns[0].empty()) return;
        for (std::size_t i = 0; i < elements.size(); ++i) out_.add(elements[i], joined(columns[i]));
    }

    // Writes a True or False for each objective, in index order, so position is what identifies an
    // objective in the file. The settings of an objective follow only while it is on.
    void writeObjectives() {
        std::vector<std::string> words;
        words.reserve(d_.objectives.size());
        for (const bool on : d_.objectives) words.push_back(word(on));
        out_.set("Objectives", joined(words));
        if (d_.objective(Objective::Score)) out_.add("TargetScore", d_.targetScore);
        if (d_.objective(Objective::Ingredient)) {
            out_.add("Ingredient", d_.targetIngredient);
            out_.add("IngredientExitCol", d_.ingredientExitCol);
            out_.add("IngredientEntryCol", d_.ingredientEntryCol);
        }
        // 0 means off and writes nothing; 1 is written as "1" and any other value as "2".
        if (d_.onFire != 0) {
            out_.add("onfireCondition", d_.onFire == 1 ? "1" : "2");
            out_.add("totalMatchForOnFire", d_.totalMatchForOnFire);
        }
    }

    void writeColourWindows() {
        // A text that is not a number counts as 0 windows, and the group is left out. The count
        // must not exceed the slots of windowEnds and windows, which are read up to it.
        const int count = parseInt(d_.windowCount).value_or(0);
        if (!d_.byMove || count < 1) return;
        pugi::xml_node windows = out_.add("ColorToDisplay");
        // The short form lists the colours with a weight and numbers them from 1, as weights[0]
        // belongs to colour 1. Weights "20", "0", "30" and then zeros give ColorNo "1,3" and
        // ColorProb "20,30".
        if (keepsShortColourForm(d_)) {
            std::vector<std::string> colours, weights;
            for (std::size_t colour = 0; colour < 7; ++colour) {
                if (d_.windows[0].weights[colour] == "0") continue;
                colours.push_back(std::to_string(colour + 1));
                weights.push_back(d_.windows[0].weights[colour]);
            }
            Document::addTo(windows, "ColorNo", joined(colours));
            Document::addTo(windows, "ColorProb", joined(weights));
            return;
        }
        std::vector<std::string> ends(d_.windowEnds.begin(), d_.windowEnds.begin() + count);
        Document::addTo(windows, "ProbCount", joined(ends));
        // The long form has one Probability element per window with all seven weights, zeros
        // included, because here the position stands for the colour.
        for (int i = 0; i < count; ++i) {
            const auto& weights = d_.windows[std::size_t(i)].weights;
            Document::addTo(windows, "Probability", joined({weights.begin(), weights.begin() + 7}));
        }
    }

    void writeOrders() {
        if (!d_.objective(Objective::Orders)) return;
        std::vector<std::string> kinds, counts, chances;
        for (const std::size_t kind :
             d_.orderSequence.of(orderKinds, [&](std::size_t id) { return d_.orders[id].on; })) {
            // Kinds from orderChances.size() upward have no chance, so Prob can be shorter than No
            // and Counts.
            if (kind < d_.orderChances.size()) chances.push_back(d_.orderChances[kind]);
            kinds.push_back(std::to_string(kind));
            counts.push_back(d_.orders[kind].count);
        }
        pugi::xml_node orders = out_.add("Orders");
        // With the objective on but no order chosen, the element still appears, with kind 0 and a
        // count of 10 and without Prob.
        Document::addTo(orders, "No", kinds.empty() ? "0" : joined(kinds));
        Document::addTo(orders, "Counts", counts.empty() ? "10" : joined(counts));
        if (!chances.empty()) Document::addTo(orders, "Prob", joined(chances));
    }

    void writeFromTop() {
        if (!d_.fromTop) return;
        std::vector<std::string> kinds, counts, intervals, counters;
        // In ascending order of the kinds, whatever the order in which they were ticked or loaded.
        for (std::size_t kind = 0; kind < fromTopKinds; ++kind) {
            const FromTopKind& top = d_.top[kind];
            if (!top.on) continue;
            // Counter holds entries just for the kinds that have one, so it can be shorter than
            // the other lists. With kinds 3, 12 and 38, its first entry belongs to 12 and its
            // second to 38.
            if (hasTopCounter(kind)) counters.push_back(top.counter);
            kinds.push_back(std::to_string(kind));
            counts.push_back(top.count);
            intervals.push_back(top.interval);
        }
        if (kinds.empty()) return;
        pugi::xml_node top = out_.add("FromTop");
        Document::addTo(top, "No", joined(kinds));
        Document::addTo(top, "Counts", joined(counts));
        Document::addTo(top, "Interval", joined(intervals));
        if (!counters.empty()) Document::addTo(top, "Counter", joined(counters));
    }

    void writeDoubleCounter() {
        if (!used(used_, Uses::DoubleCounter) || d_.absentCounters.contains("ColorToDisplayDC")) return;
        std::vector<std::string> colours, chances, counts;
        // Slot 0 is "normal" and is not a colour to list, even if it is on.
        const auto chosen = [&](std::size_t colour) { return colour > 0 && d_.doubleCounter[colour].on; };
        for (const std::size_t colour : d_.doubleCounterSequence.of(colourSlots, chosen)) {
            colours.push_back(std::to_string(colour));
            chances.push_back(d_.doubleCounter[colour].chance);
            counts.push_back(d_.doubleCounter[colour].count);
        }
        pugi::xml_node planes = out_.add("ColorToDisplayDC");
        // When the piece is in use but no colour is chosen, each list gets a single stand-by
        // entry, so the three stay equally long.
        Document::addTo(planes, "ColorNoDC", colours.empty() ? "1" : joined(colours));
        Document::addTo(planes, "ColorProbDC", chances.empty() ? "-1" : joined(chances));
        Document::addTo(planes, "ColorCountDC", counts.empty() ? "9999" : joined(counts));
    }

    // With the switch on and a counter set, writes the counter, the other settings that are not
    // empty or zero, and the move count. Otherwise it writes the move count alone, if such a piece
    // is in use. A counter of "0" is therefore treated like the switch being off.
    void writeTopCreatures(bool isOn, std::vector<std::pair<const char*, std::string>> settings,
                           const char* moveElement, const std::string& move, Uses piece) {
        const std::string moveText = isEmptyOrZero(move) ? "1" : move;
        if (isOn && !isEmptyOrZero(settings[0].second)) {
            out_.add(settings[0].first, settings[0].second);
            for (std::size_t i = 1; i < settings.size(); ++i) {
                if (!isEmptyOrZero(settings[i].second)) out_.add(settings[i].first, settings[i].second);
            }
            out_.add(moveElement, moveText);
        } else if (used(used_, piece)) {
            out_.add(moveElement, moveText);
        }
    }

    void writeMoving(const MovingObjects& moving, const std::string& prefix) {
        if (!moving.on) return;
        std::vector<std::string> kinds, counts, intervals, addMoves;
        for (std::size_t kind = 0; kind < movingKinds; ++kind) {
            const MovingKind& entry = moving.kinds[kind];
            if (!entry.on) continue;
            kinds.push_back(std::to_string(kind));
            // An empty or zero count or interval becomes "10", while addMove goes out as it is. So
            // the four lists have an entry for each kind.
            counts.push_back(isEmptyOrZero(entry.count) ? "10" : entry.count);
            intervals.push_back(isEmptyOrZero(entry.interval) ? "10" : entry.interval);
            addMoves.push_back(entry.addMove);
        }
        if (kinds.empty()) return;
        out_.add(prefix.c_str(), joined(kinds));
        out_.add((prefix + "Counter").c_str(), joined(counts));
        out_.add((prefix + "Interval").c_str(), joined(intervals));
        out_.add((prefix + "AddMove").c_str(), joined(addMoves));
    }

    // The caller checks that something is chosen; an empty choice would write two empty elements.
    // An id without a weight gets "-1", so that ids and chances pair up.
    void writeChoice(const Choice& choice, const char* idsElement, const char* chancesElement) {
        std::vector<std::string> ids, chances;
        for (const std::size_t id : chosenIds(choice)) {
            ids.push_back(std::to_string(id));
            chances.push_back(id < choice.weights.size() ? choice.weights[id] : "-1");
        }
        out_.add(idsElement, joined(ids));
        out_.add(chancesElement, joined(chances));
    }

    void writeCounts(CountFamily family) {
        for (std::size_t colour = 0; colour < colourSlots; ++colour) {
            const std::string& count = d_.count(family, colour);
            // "-1" marks a count that is not used; "0" is a real value and is written. Slot 1 with
            // the first suffix gives an element named blueMoveCount.
            if (count != "-1") out_.add(countElement(family, colour).c_str(), count);
        }
    }

    void writeHitColours(const Boss& boss, const char* element) {
        std::vector<std::string> colours;
        const auto chosen = [&](std::size_t colour) { return colour > 0 && boss.hitColours[colour]; };
        for (const std::size_t colour : boss.hitSequence.of(colourSlots, chosen))
            colours.push_back(std::to_string(colour));
        // No chosen colour means no element, unlike in writeDoubleCounter, which writes stand-by
        // values.
        if (!colours.empty()) out_.add(element, joined(colours));
    }

    void writeBosses() {
        if (d_.objective(Objective::Boss1)) {
            out_.add("bossAttackInterval", orDefault(d_.boss1.attackInterval, "1"));
            out_.add("bossHealth", orDefault(d_.boss1.health, "100"));
            // The frog and lock counts matter to what a boss throws, so they depend on its
            // surprise list, while the interval and health are written whenever the objective is
            // on.
            if (d_.boss1.surprise.any()) {
                writeChoice(d_.boss1.surprise, "bossSurprise", "bossSurpriseProb");
                if (d_.frogMoveCount != "-1") out_.add("frogMoveCount", d_.frogMoveCount);
                writeCounts(CountFamily::LockFromBoss);
            }
            writeHitColours(d_.boss1, "ColorForBossHit");
        }
        if (d_.objective(Objective::Boss2)) {
            out_.add("boss2AttackInterval", orDefault(d_.boss2.attackInterval, "1"));
            out_.add("boss2Health", orDefault(d_.boss2.health, "100"));
            out_.add("boss2AttackTNTCount", orDefault(d_.boss2TntCount, "5"));
            if (d_.dartAttack.any()) writeChoice(d_.dartAttack, "objectToAttackDart", "objectToAttackDartProb");
            if (d_.boss2.surprise.any()) {
                writeChoice(d_.boss2.surprise, "boss2Surprise", "boss2SurpriseProb");
                if (d_.frogMoveCount != "-1") out_.add("frogMoveCount", d_.frogMoveCount);
                writeCounts(CountFamily::LockFromBoss2);
            }
            writeHitColours(d_.boss2, "ColorForBoss2Hit");
        }
    }

    // The chance of the mystery objects is part of the section: it is left out with the list when
    // the section is off or has nothing chosen. After the list come the frog count, unless it is
    // "-1", and the counts per colour.
    void writeSurprises(const SurpriseGroup& group) {
        const Section& section = d_.*group.section;
        if (!written(section)) return;
        if (group.chanceElement) out_.add(group.chanceElement, d_.*group.chance);
        writeChoice(section.list, group.idsElement, group.chancesElement);
        if (group.frogs && d_.frogMoveCount != "-1") out_.add("frogMoveCount", d_.frogMoveCount);
        for (const CountFamily family : group.families) writeCounts(family);
    }

    template <std::size_t N>
    void writePowers(const Choice& choice, const std::array<const char*, N>& codes, const std::string& prefix) {
        std::vector<std::string> ids, chances;
        for (const std::size_t slot : chosenIds(choice)) {
            // A slot past the table has no code for the file, so neither its id nor its weight is
            // written. Surprise power slot 4 goes out as "9", with the weight of slot 4 beside it.
            if (slot >= N) continue;
            ids.push_back(codes[slot]);
            chances.push_back(choice.weights[slot]);
        }
        out_.add((prefix + "List").c_str(), joined(ids));
        out_.add((prefix + "Prob").c_str(), joined(chances));
    }

    void writeSwipes(const Swipes& swipes, int lines, const char* element, const char* idElement) {
        if (!swipes.on) return;
        std::vector<std::string> ids, directions, intervals;
        for (std::size_t line = 0; line < swipeLines && int(line) < lines; ++line) {
            if (!swipes.lines[line].on) continue;
            ids.push_back(std::to_string(line));
            directions.push_back(swipes.lines[line].direction);
            intervals.push_back(swipes.lines[line].interval);
        }
        pugi::xml_node group = out_.add(element);
        Document::addTo(group, idElement, ids.empty() ? "0" : joined(ids));
        Document::addTo(group, "Direction", directions.empty() ? "0" : joined(directions));
        Document::addTo(group, "Interval", intervals.empty() ? "10" : joined(intervals));
    }

    void writeSticks() {
        for (const Stick& stick : d_.sticks) {
            // A stick needs both of its ends; a "-1" in any of the four texts skips it.
            if (stick.row1 == "-1" || stick.column1 == "-1" || stick.row2 == "-1" || stick.column2 == "-1") continue;
            pugi::xml_node node = out_.add("Stick");
            Document::addTo(node, "Block1Row", stick.row1);
            Document::addTo(node, "Block1Col", stick.column1);
            Document::addTo(node, "Block2Row", stick.row2);
            Document::addTo(node, "Block2Col", stick.column2);
            Document::addTo(node, "IsBreakable", word(stick.breakable));
            // Count has a use only for a stick that can break, so the element is missing for the
            // others.
            if (stick.breakable) Document::addTo(node, "Count", stick.count);
        }
    }

    // Replaces an empty text or "0"; other texts, "-1" among them, pass unchanged.
    static std::string orDefault(const std::string& text, const char* fallback) {
        return isEmptyOrZero(text) ? fallback : text;
    }

    // The range 12 to 25 takes in the colour blasts and gifts of fromTopUse and stops before the
    // locks, which start at 26. A change here alters the length of the Counter list.
    static bool hasTopCounter(std::size_t kind) {
        return (kind >= 12 && kind <= 25) || kind == 38 || kind == 46 || kind == 47 || (kind >= 55 && kind <= 61);
    }

    // A reference, so the draft has to outlive the Writer and must not change while it runs.
    const LevelDraft& d_;
    UsedPieces used_;
    Document out_;
};

}  // namespace

// Colour 6 with the LockCount suffix gives "redLockCount". Both values index arrays without a
// check, so they must be below colourSlots and countFamilies.
std::string countElement(CountFamily family, std::size_t colour) {
    return std::string(colourWords[colour]) + familySuffixes[std::size_t(family)];
}

// The short form can express just one window that starts with the end "0". A second window or
// another end makes the writer use the long form, even for a draft marked as short.
bool keepsShortColourForm(const LevelDraft& draft) {
    return draft.shortColourForm && draft.windowCount == "1" && draft.windowEnds[0] == "0";
}

// Works in steps that build on each other: the board and from-top pieces, then gifts hidden in the
// positive surprise lists, then the pieces that gifts can give. The gifts must be settled before
// the last step. Example: a gift on the board with power slot 5 chosen sets TimeAdd, so
// TimeAddValue is written although no such piece is on the board.
UsedPieces usedPieces(const LevelDraft& draft) {
    UsedPieces pieces = piecesOnBoard(draft);
    for (const Section* section : {&draft.posBug, &draft.posMystery}) {
        if (!written(*section)) continue;
        // Ids 41 to 48 are the ones that count as gifts; the second condition stops early for a
        // shorter list.
        for (std::size_t id = 41; id <= 48 && id < section->list.chosen.size(); ++id) {
            if (section->list.chosen[id]) pieces[std::size_t(Uses::SurprisePower)] = true;
        }
    }
    if (pieces[std::size_t(Uses::SurprisePower)]) {
        // Slots 5 and 6 are the powers that writePowers writes as "10" and "11".
        if (draft.surprisePowers.chosen[5]) pieces[std::size_t(Uses::TimeAdd)] = true;
        if (draft.surprisePowers.chosen[6]) pieces[std::size_t(Uses::MoveAdd)] = true;
    }
    return pieces;
}

std::string toXml(const LevelDraft& draft) { return Writer(draft).write(); }

}  // namespace puffmere::editor
