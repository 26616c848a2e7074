/*
 * Turns a level draft as the designer left it into two drafts: one that the editor goes on
 * showing, with gaps filled by defaults, and one for the file, from which unusable parts are left
 * out. Both start as one draft that run() completes in place and then copies. Steps before the
 * copy reach editor and file alike, steps after it touch one side, so the order of the steps
 * decides who sees a change. Whatever is dropped or replaced for the file is mostly told in a
 * warning, and a level that cannot be written at all comes back with a refusal instead. The list
 * and number tests at the end can also be called from elsewhere.
 */
#include <fmt/format.h>

#include "editor/level_writer.h"
#include "level/bird_shapes.h"
#include "prelude/parse.h"

namespace puffmere::editor {
namespace {

// A number is a number list without a comma, so "5" can pass where "5,6" cannot.
bool isNumber(const std::string& text) { return isNumberList(text) && text.find(',') == text.npos; }

// Zero counts as unset here, just like an empty text: a typed "0" is replaced too. Fields in which
// zero is a real choice must not go through this; the star scores, for one, test for empty alone.
void fallBack(std::string& text, const char* fallback) {
    if (isEmptyOrZero(text)) text = fallback;
}

// Good for one run: run() can be called on an rvalue only and moves the result out. The helpers
// that take a draft by reference work on whichever of the two drafts run() hands them, while
// warnings gather in the one shared result.
class Normaliser {
public:
    explicit Normaliser(LevelDraft draft) { result_.kept = std::move(draft); }

    Normalised run() && {
        LevelDraft& d = result_.kept;
        // Tested before anything is filled in, so a level refused here comes back with its draft
        // as it was given and without warnings.
        if (d.cells.rows < 1 || d.cells.columns < 1) return refuse("the level has no board");
        fallBack(d.movesOrTime, "25");
        if (const std::vector<std::string> besides = objectivesBesideBoss(d); !besides.empty())
            warn(fmt::format("{} {} kept here but not saved: a boss level has no other objective.", inWords(besides),
                             besides.size() == 1 ? "is" : "are"));
        // The two lines run in this order on purpose to no conflict: empty or zero becomes 7, and
        // a 2 is raised to 3. Other texts pass, and wholeNumbers() later judges them for the file.
        if (isEmptyOrZero(d.colours)) d.colours = "7";
        if (d.colours == "2") d.colours = "3";
        // With writing false this settles the goals but leaves those beside a boss ticked. It
        // comes before orders(), which is needed only if the orders goal is on.
        objectives(d, false);
        if (d.objective(Objective::Orders)) orders(d);
        fromTop(d);
        const char* stars[]{"1000", "2000", "3000"};
        for (std::size_t i = 0; i < 3; ++i) {
            if (d.stars[i].empty()) d.stars[i] = stars[i];
        }
        // Coming from the top needs a counter. With none typed, the switch is turned off rather
        // than a counter made up, in the editor's draft too.
        for (auto [on, counter] : {std::pair{&d.spidersFromTop, &d.topSpiderCounter},
                                   std::pair{&d.bubbleFishFromTop, &d.topBubbleFishCounter}}) {
            if (*on && isEmptyOrZero(*counter)) *on = false;
        }
        for (MovingObjects* moving : {&d.topMoving, &d.bottomMoving}) {
            if (!std::ranges::any_of(moving->kinds, &MovingKind::on)) moving->on = false;
        }
        // A ticked entry with no weight gets "-1" before the copy, so that editor and file agree.
        // weights() goes through the same choices later and would otherwise warn about each weight
        // that was merely left empty.
        for (Choice* choice :
             {&d.boss1.surprise, &d.boss2.surprise, &d.dartAttack, &d.posBug.list, &d.posMystery.list, &d.spider.list,
              &d.negBug.list, &d.negMystery.list, &d.counterObject.list, &d.surprisePowers, &d.areaPowers}) {
            for (std::size_t id = 0; id < choice->chosen.size(); ++id) {
                if (choice->chosen[id] && choice->weights[id].empty()) choice->weights[id] = "-1";
            }
        }
        // Taken once the switches above have settled, since the fallbacks and the warnings below
        // both depend on which pieces the level has.
        const UsedPieces pieces = usedPieces(d);
        for (const SchemaRow& row : schema()) {
            // A default is filled in only for a piece that the level has. A counter listed in
            // absentCounters stays as it is, even when empty, because its absence is itself
            // recorded.
            if (row.kept && row.fallback && pieces[std::size_t(row.condition)] &&
                !d.absentCounters.contains(row.element))
                fallBack(d.*row.field, row.fallback);
        }
        withoutTheirPieces(d, pieces);
        const bool noRow = swipes(d.swipeRows, d.cells.rows), noColumn = swipes(d.swipeColumns, d.cells.columns);

        // From here on the two drafts part: d is still the editor's, and result_.written is the
        // file's. A default added below this line to d alone would never be saved.
        result_.written = d;
        // What the file holds in place of an empty choice, the editor then shows chosen.
        if (firstOrderChosen_) d.orders[0].on = true;
        if (noRow) d.swipeRows.lines[0].on = true;
        if (noColumn) d.swipeColumns.lines[0].on = true;
        // The count matters only when the windows go by move, so a text that is no number refuses
        // the level then and is ignored otherwise. Too large a count is cut down in the file's
        // draft in both cases, but warned of only when it is in use; the editor keeps the number
        // typed.
        if (const std::optional<int> windows = parseInt(d.windowCount); !windows) {
            if (d.byMove)
                return refuse(fmt::format("the number of colour windows \"{}\" is not a number", d.windowCount));
        } else if (*windows > int(colourWindows)) {
            if (d.byMove)
                warn(fmt::format("Only the first {} of the {} colour windows are saved.", colourWindows, *windows));
            result_.written.windowCount = std::to_string(colourWindows);
        }
        // These three steps build on each other. First bad pieces go, then the goals are judged
        // again on the cages that remain, and last the numbers are checked for the goals still on.
        // Checking numbers earlier would warn about the target of a goal that a boss level does
        // not save.
        leaveOutWhatTheGameRefuses(result_.written);
        objectives(result_.written, true);
        wholeNumbers(result_.written);
        return std::move(result_);
    }

private:
    // Hands over the result as far as it has come, with the warnings gathered so far. The caller
    // has to return at once, as result_ is moved from afterwards.
    Normalised refuse(std::string reason) {
        result_.refusal = std::move(reason);
        return std::move(result_);
    }

    void warn(std::string warning) { result_.warnings.push_back(std::move(warning)); }

    // A boss level has no other objective. The file says so, while the editor keeps what the designer ticked and
    // typed for when the boss goes again.
    static void objectives(LevelDraft& d, bool writing) {
        // The bird goal and the rings follow from the cages: without one complete cage they are
        // switched off. They are never switched on here.
        if (!std::ranges::any_of(d.birds, &Cage::complete)) d.objective(Objective::Birds) = false;
        if (!std::ranges::any_of(d.rings, &Cage::complete)) d.ringsUsed = false;
        // Score is left out of this test because it is the goal to fall back on. A level with
        // neither a goal nor a boss gets Score, aimed at 1000 if no target is typed.
        const bool anyGoal = d.objective(Objective::Jelly) || d.objective(Objective::Orders) ||
                             d.objective(Objective::Stone) || d.objective(Objective::Birds) ||
                             d.objective(Objective::Ingredient);
        const bool boss = d.objective(Objective::Boss1) || d.objective(Objective::Boss2);
        if (!anyGoal && !boss) {
            d.objective(Objective::Score) = true;
            if (isEmptyOrZero(d.targetScore)) d.targetScore = "1000";
        }
        // Only the file's draft of a boss level goes further. The bird goal is not among those
        // cleared below, and objectivesBesideBoss() does not name it as lost either; the two lists
        // have to stay in step.
        if (!writing || !boss) return;
        for (const Objective other :
             {Objective::Score, Objective::Ingredient, Objective::Jelly, Objective::Orders, Objective::Stone})
            d.objective(other) = false;
        // The first boss wins over the second.
        if (d.objective(Objective::Boss1)) d.objective(Objective::Boss2) = false;
    }

    // The game reads these as whole numbers: a text that is none is written as the field's default, and said.
    void wholeNumbers(LevelDraft& d) {
        // An empty text takes the default silently, and a text that parses is left untouched.
        // Anything else is warned about, with the text as typed, before it is overwritten.
        const auto check = [this](std::string& text, const char* fallback, const std::string& name) {
            if (text.empty()) text = fallback;
            if (isWholeNumber(text)) return;
            // Figures alone that the game cannot hold are a number all the same.
            const std::size_t first = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
            // Tells the two failures apart for the warning. "99999999999" is all figures and so
            // too large, while "12a" is not a whole number. A lone "-" has nothing after its sign,
            // and the size test keeps it from passing as figures.
            const bool figures = text.size() > first && text.find_first_not_of("0123456789", first) == text.npos;
            warn(fmt::format("{} \"{}\" is {} and is saved as {}.", name, text,
                             figures ? "larger than the game reads" : "not a whole number", fallback));
            text = fallback;
        };
        check(d.movesOrTime, "25", d.moves ? "The number of moves" : "The time");
        check(d.colours, "7", "The number of colours");
        const char* stars[]{"1000", "2000", "3000"};
        for (std::size_t i = 0; i < 3; ++i) check(d.stars[i], stars[i], fmt::format("The score of star {}", i + 1));
        if (d.objective(Objective::Score)) check(d.targetScore, "1000", "The score target");
        if (d.objective(Objective::Ingredient)) {
            check(d.targetIngredient, "1", "The number of ingredients");
            // An emptied list stands for every column, so an unreadable one is cleared as a whole
            // instead of keeping the numbers in it that could be read.
            for (auto [columns, name] : {std::pair{&d.ingredientEntryCol, "entry"}, {&d.ingredientExitCol, "exit"}}) {
                if (columns->empty() || isWholeNumberList(*columns)) continue;
                warn(
                    fmt::format("The ingredients' {} columns \"{}\" are no list of column numbers and are not saved: "
                                "they come in and leave by every column.",
                                name, *columns));
                columns->clear();
            }
        }
        if (d.objective(Objective::Orders)) {
            for (std::size_t kind = 0; kind < orderKinds; ++kind) {
                if (d.orders[kind].on)
                    check(d.orders[kind].count, "10", fmt::format("The count of the order {}", orderCaption(kind)));
            }
        }
        if (d.objective(Objective::Boss1)) {
            check(d.boss1.attackInterval, "1", "The boss's attack interval");
            check(d.boss1.health, "100", "The boss's health");
        }
        if (d.objective(Objective::Boss2)) {
            check(d.boss2.attackInterval, "1", "The second boss's attack interval");
            check(d.boss2.health, "100", "The second boss's health");
            check(d.boss2TntCount, "5", "The second boss's TNT count");
        }
    }

    void orders(LevelDraft& d) {
        // Orders of these kinds always get the count "0", whatever was typed. For the other kinds
        // a zero counts as unset and becomes 10.
        static constexpr std::array openKinds{7, 8, 9, 10, 11, 13, 14, 15, 30, 34, 37, 40};
        bool anyKind = false;
        for (std::size_t kind = 0; kind < orderKinds; ++kind) {
            OrderKind& order = d.orders[kind];
            if (!order.on) continue;
            anyKind = true;
            // The list of chances can be shorter than the list of kinds, hence the bound before
            // the index.
            if (kind < d.orderChances.size() && d.orderChances[kind].empty()) d.orderChances[kind] = "-1";
            if (std::ranges::count(openKinds, int(kind)) > 0)
                order.count = "0";
            else
                fallBack(order.count, "10");
        }
        // A list without orders is written as ten of the first kind.
        if (!anyKind) firstOrderChosen_ = true;
    }

    static void fromTop(LevelDraft& d) {
        if (!d.fromTop) return;
        bool anyKind = false;
        for (std::size_t kind = 0; kind < fromTopKinds; ++kind) {
            FromTopKind& top = d.top[kind];
            if (!top.on) continue;
            anyKind = true;
            // Only these kinds have a counter to fill. Kind 12 with three empty texts gets counter
            // 5, count 3 and interval 10, while kind 11 gets just the count and the interval.
            const bool hasCounter =
                (kind >= 12 && kind <= 25) || kind == 38 || kind == 46 || kind == 47 || (kind >= 55 && kind <= 61);
            if (hasCounter) fallBack(top.counter, "5");
            fallBack(top.count, "3");
            fallBack(top.interval, "10");
        }
        // A group that is on without a kind has nothing to drop, so it is turned off for editor
        // and file alike.
        if (!anyKind) d.fromTop = false;
    }

    // The file holds a piece's counter only for a level that has the piece, and the game reads it only then: what
    // the Candy window holds for a piece that the level lacks stays in the editor, and the designer hears of it.
    void withoutTheirPieces(const LevelDraft& d, const UsedPieces& pieces) {
        for (const CandyCounter& counter : candyCounters()) {
            // The schema row of the same element says which piece the counter belongs to, so each
            // counter listed by candyCounters() needs its row there.
            const Uses kind = schemaRow(counter.element).condition;
            const std::string& text = d.*counter.field;
            if (pieces[std::size_t(kind)] || isEmptyOrZero(text)) continue;
            std::string_view label = counter.label;
            // Cuts the colon and spaces that end a label, so "Name: " is quoted as "Name". For a
            // label of nothing else, npos + 1 wraps to 0 and leaves an empty text.
            label = label.substr(0, label.find_last_not_of(" :") + 1);
            warn(fmt::format("{} \"{}\" is kept here but not saved: the level has no {} to use it.", label, text,
                             pieceWord(kind)));
        }
        if (d.surprisePowers.any() && !pieces[std::size_t(Uses::SurprisePower)])
            warn(fmt::format("The surprise powers are kept here but not saved: the level has no {} to hold them.",
                             pieceWord(Uses::SurprisePower)));
    }

    // Says whether the group is on with no line on the board, which the file then writes as line 0 every 10.
    static bool swipes(Swipes& swipes, int lines) {
        if (!swipes.on) return false;
        bool anyLine = false;
        for (std::size_t line = 0; line < swipeLines && int(line) < lines; ++line) {
            if (!swipes.lines[line].on) continue;
            anyLine = true;
            fallBack(swipes.lines[line].interval, "10");
        }
        return !anyLine;
    }

    // Only in the file: the editor keeps the designer's texts, to be mended.
    void leaveOutWhatTheGameRefuses(LevelDraft& d) {
        // counts() has to stay last: it asks again which pieces the level uses, and the steps
        // before it may have taken some away.
        cages(d, d.birds, "bird");
        cages(d, d.rings, "ring");
        placements(d, d.gummies, "gummy", true);
        placements(d, d.areas, "positive area", false);
        sticks(d);
        teleports(d);
        weights(d);
        counts(d);
    }

    // Gives no position if either text is not a whole number or the cell is off the board, so
    // callers need one test for both.
    std::optional<CellPos> anchor(const LevelDraft& d, const std::string& row, const std::string& column) {
        const std::optional<int> r = parseInt(row), c = parseInt(column);
        if (!r || !c || !d.cells.contains(*r, *c)) return std::nullopt;
        return CellPos{*r, *c};
    }

    void cages(const LevelDraft& d, std::vector<Cage>& cages, const char* kind) {
        for (std::size_t i = 0; i < cages.size(); ++i) {
            // An incomplete cage is passed over without a warning, as a row that was never filled
            // in.
            Cage& cage = cages[i];
            if (!cage.complete()) continue;
            const std::optional<CellPos> corner = anchor(d, cage.row, cage.column);
            const std::optional<int> size = parseInt(cage.sizeRows);
            const std::optional<int> columns = parseInt(cage.sizeColumns);
            std::string problem;
            // The order of these tests matters: the later ones read the corner and the size, which
            // the first two have made sure of. A custom cage holds the number of its outline in
            // sizeRows and needs no columns. birdShape() is reached only with a number that
            // isBirdShape() accepts.
            if (!corner) {
                problem = fmt::format("its corner {}, {} is not on the board", cage.row, cage.column);
            } else if (!size || (!cage.custom && (!columns || *size < 1 || *columns < 1))) {
                problem = fmt::format("its size {} x {} is not a size", cage.sizeRows, cage.sizeColumns);
            } else if (cage.custom && std::string_view(kind) == "bird" && !isBirdShape(*size)) {
                problem = fmt::format("there is no outline {}", *size);
            } else if (cage.custom && std::string_view(kind) == "ring" && (*size < 1 || *size > 3)) {
                problem = fmt::format("there is no ring {}", *size);
            } else if (cage.custom && std::string_view(kind) == "bird") {
                const BirdShape& shape = birdShape(*size);
                const auto onBoard = std::ranges::count_if(shape.cells, [&](const BirdShape::Cell& cell) {
                    return d.cells.contains(corner->row + cell.offset.row, corner->column + cell.offset.column);
                });
                // The cells on the board must outnumber the centre's cell number. With a centre
                // cell of 3, three cells on the board are too few and four are enough.
                if (std::size_t(onBoard) <= shape.centre.cell) problem = "too little of it lies on the board";
            }
            if (problem.empty()) continue;
            warn(fmt::format("The {} of row {} is not saved: {}.", kind, i + 1, problem));
            // The row is marked instead of erased, so the cages after it keep their places and the
            // row numbers in later warnings match the editor's.
            cage.row = "-1";
        }
    }

    void placements(const LevelDraft& d, Placements& placements, const char* kind, bool isGummy) {
        for (std::size_t i = 0; i < placementSlots; ++i) {
            PlacementRow& row = placements.rows[i];
            // A gummy uses row, column and shape; an area uses row, column, columns and rows, in
            // that order. A slot with an empty or "-1" text among these is unused and skipped
            // silently.
            const std::size_t width = isGummy ? 3 : 4;
            if (!std::all_of(row.begin(), row.begin() + long(width),
                             [](const std::string& text) { return !text.empty() && text != "-1"; }))
                continue;
            const std::optional<CellPos> corner = anchor(d, row[0], row[1]);
            int rows = 0, columns = 0;
            if (isGummy) {
                const std::optional<int> shape = parseInt(row[2]);
                // Shape 1 covers 2 x 2 cells, shape 2 covers 3 rows by 2 columns, and shape 3
                // covers 3 x 3. Another number leaves both sizes at 0, which is reported below.
                if (shape && *shape >= 1 && *shape <= 3) {
                    rows = *shape == 1 ? 2 : 3;
                    columns = *shape == 3 ? 3 : 2;
                }
            } else {
                rows = parseInt(row[3]).value_or(0);
                columns = parseInt(row[2]).value_or(0);
            }
            // The far corner is the start plus the size less one: 3 rows from row 4 end at row 6.
            // It is tested last, once the corner is known and both sizes are at least 1.
            std::string problem;
            if (!corner)
                problem = fmt::format("its corner {}, {} is not on the board", row[0], row[1]);
            else if (rows < 1 || columns < 1)
                problem = isGummy ? fmt::format("there is no gummy {}", row[2]) : "its size is not a size";
            else if (!d.cells.contains(corner->row + rows - 1, corner->column + columns - 1))
                problem = "it runs past the edge of the board";
            if (problem.empty()) continue;
            warn(fmt::format("The {} of row {} is not saved: {}.", kind, i + 1, problem));
            // The same mark that the test at the top of the loop takes for an unused slot.
            row[0] = "-1";
        }
    }

    void sticks(LevelDraft& d) {
        // Sticks do not depend on their place in the list, so a bad one is erased outright. The
        // predicate runs once for each stick, which gives one warning for each stick dropped.
        std::erase_if(d.sticks, [&](const Stick& stick) {
            const std::optional<CellPos> first = anchor(d, stick.row1, stick.column1);
            const std::optional<CellPos> second = anchor(d, stick.row2, stick.column2);
            if (first && second) return false;
            warn(fmt::format("The stick between {}, {} and {}, {} is not saved: it leaves the board.", stick.row1,
                             stick.column1, stick.row2, stick.column2));
            return true;
        });
    }

    // Entries and exits pair up in turn, so a freed slot would shift every later pair.
    void teleports(LevelDraft& d) {
        std::vector<std::optional<CellPos>> pairs;
        // Slots are taken in twos, entry first, and a pair is kept or dropped whole. If the list
        // has an odd length, the last entry counts as having no exit. A pair with both slots empty
        // vanishes without a warning.
        for (std::size_t slot = 0; slot < d.teleports.size(); slot += 2) {
            const std::optional<CellPos> entry = d.teleports[slot];
            const std::optional<CellPos> exit =
                slot + 1 < d.teleports.size() ? d.teleports[slot + 1] : std::optional<CellPos>{};
            const bool onBoard = entry && exit && d.cells.contains(entry->row, entry->column) &&
                                 d.cells.contains(exit->row, exit->column);
            if (onBoard) {
                pairs.push_back(entry);
                pairs.push_back(exit);
            } else if (entry && exit) {
                warn(fmt::format("Teleports {} and {} are not saved: one of them is off the board.", slot + 1,
                                 slot + 2));
            } else if (entry || exit) {
                // By the number that the board shows on it.
                warn(fmt::format("Teleport {} is not saved: it has no {}.", entry ? slot + 1 : slot + 2,
                                 entry ? "exit" : "entry"));
            }
        }
        d.teleports = std::move(pairs);
    }

    void weights(LevelDraft& d) {
        const std::pair<Choice*, const char*> choices[]{
            {&d.boss1.surprise, "the boss's surprises"},
            {&d.boss2.surprise, "the second boss's surprises"},
            {&d.dartAttack, "the dart attacks"},
            {&d.posBug.list, "the good bug's surprises"},
            {&d.posMystery.list, "the good mystery surprises"},
            {&d.spider.list, "the spider's webs"},
            {&d.negBug.list, "the bad bug's surprises"},
            {&d.negMystery.list, "the bad mystery surprises"},
            {&d.counterObject.list, "the counter object's surprises"},
            {&d.surprisePowers, "the surprise powers"},
            {&d.areaPowers, "the positive-area powers"},
        };
        for (const auto& [choice, name] : choices) {
            for (std::size_t id = 0; id < choice->chosen.size(); ++id) {
                std::string& weight = choice->weights[id];
                // Weights of entries that are not ticked are left alone, whatever they hold.
                if (!choice->chosen[id] || isNumber(weight)) continue;
                warn(fmt::format("The weight \"{}\" of {}, row {}, is not a number and is saved as -1.", weight, name,
                                 id));
                weight = "-1";
            }
        }
    }

    void counts(LevelDraft& d) {
        for (std::size_t family = 0; family < countFamilies; ++family) {
            for (std::size_t colour = 0; colour < colourSlots; ++colour) {
                std::string& count = d.counts[family][colour];
                // "-1" already stands for no count, so it passes without a warning.
                if (count == "-1" || isNumber(count)) continue;
                warn(fmt::format("The count \"{}\" of {} is not a number and is not saved.", count,
                                 countElement(CountFamily(family), colour)));
                count = "-1";
            }
        }
        // Asked anew, because the answer in run() was for the draft before its bad pieces were
        // taken out.
        const UsedPieces pieces = usedPieces(d);
        for (const SchemaRow& row : schema()) {
            if (!row.counted || !pieces[std::size_t(row.condition)]) continue;
            std::string& text = d.*row.field;
            if (isEmptyOrZero(text) || isNumberList(text)) continue;
            warn(fmt::format("{} \"{}\" is not a list of numbers and is not saved.", row.element, text));
            // The text itself stays, and the element is listed as absent instead. This happens in
            // the file's draft only, so the editor's counter is not marked.
            d.absentCounters.insert(row.element);
        }
    }

    Normalised result_;
    // Carries the finding of orders() past the copy in run(), so that only the editor's draft gets
    // the first kind ticked.
    bool firstOrderChosen_ = false;
};

}  // namespace

// One name stands alone, two are joined by "and", and three read like "Ing, Score and Jelly". An
// empty list gives an empty text.
std::string inWords(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

bool isWholeNumber(const std::string& text) { return parseInt(text).has_value(); }

bool isWholeNumberList(const std::string& text) {
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // For "3,5" the pieces are "3" and "5". At the last piece comma is npos, and the length,
        // still far beyond the text, is cut by substr to what is left.
        if (!parseInt(std::string_view(text).substr(start, comma - start))) return false;
        if (comma == text.npos) return true;
        start = comma + 1;
    }
}

bool isNumberText(const std::string& text) { return isNumber(text); }

// Names what a boss level will not save, in the order of the table below. With a boss, Jelly and a
// score target of 5000 it gives "Score" and "Jelly"; with a target of 1000 just "Jelly". Without a
// boss nothing is lost and the list is empty.
std::vector<std::string> objectivesBesideBoss(const LevelDraft& draft) {
    if (!draft.objective(Objective::Boss1) && !draft.objective(Objective::Boss2)) return {};
    std::vector<std::string> names;
    const std::pair<Objective, const char*> others[]{{Objective::Ingredient, "Ing"},
                                                     {Objective::Score, "Score"},
                                                     {Objective::Jelly, "Jelly"},
                                                     {Objective::Stone, "Stone"},
                                                     {Objective::Orders, "Order"}};
    for (const auto& [objective, caption] : others) {
        // The score that a level with no other objective aims at is no loss: a level gets it back without the boss.
        const bool lost =
            objective != Objective::Score || !(isEmptyOrZero(draft.targetScore) || draft.targetScore == "1000");
        if (draft.objective(objective) && lost) names.emplace_back(caption);
    }
    // With both bosses ticked the file keeps the first, so the second is named among the losses.
    if (draft.objective(Objective::Boss1) && draft.objective(Objective::Boss2)) names.emplace_back("Boss2 Mode");
    return names;
}

// Takes the draft by value, so the caller's own draft changes only if it is moved in.
Normalised normalise(LevelDraft draft) { return Normaliser(std::move(draft)).run(); }

}  // namespace puffmere::editor
