/*
 * Builds the tables of rows for the editor's weighted lists and draws any of them with one
 * function. Apart from the spider's webs, a row's id is the number of rows added before it, so the
 * order of the add calls decides which entry of a `Choice` each row edits. The drawer finds the
 * toggle and weight by that id, the colour count by the row's family and slot, and the height by
 * its position. Moving a row on screen is therefore a matter of `position`, while moving an add
 * call changes the meaning of stored choices.
 */
#include "editor/choice_rows.h"

#include <fmt/format.h>

#include "editor/level_writer.h"
#include "editor/pictures.h"

namespace puffmere::editor {
namespace {

// The index is the colour slot: 0 stands for any colour, and 1 to 7 are also the numbers in the
// picture names and the slots of the counts.
constexpr const char* colourLabels[colourSlots]{"Normal", "Blue", "Orange", "Purple", "Yellow", "Green", "Red", "Pink"};
// Controls are 20 high, which leaves 5 between rows.
constexpr float rowHeight = 25;

// Each with its picture; the space has none.
constexpr std::pair<const char*, const char*> patterns[]{{"Space", ""},
                                                         {"2s-2j-c", "Health_2"},
                                                         {"2s-1j-c", "Health_2"},
                                                         {"2s-0j-c", "Health_2"},
                                                         {"1s-2j-c", "Health_4"},
                                                         {"1s-1j-c", "Health_4"},
                                                         {"1s-0j-c", "Health_4"},
                                                         {"2s-2j-e", "Health_2"},
                                                         {"2s-1j-e", "Health_2"},
                                                         {"2s-0j-e", "Health_2"},
                                                         {"1s-2j-e", "Health_4"},
                                                         {"1s-1j-e", "Health_4"},
                                                         {"1s-0j-e", "Health_4"},
                                                         {"W-2j", "Health_5"},
                                                         {"W-1j", "Health_5"},
                                                         {"W-0j", "Health_5"},
                                                         {"2j-c", "DoubleJelly_Candy"},
                                                         {"1j-c", "Jelly_Candy"},
                                                         {"2j-e", "DoubleJelly"},
                                                         {"1j-e", "Jelly"},
                                                         {"Shell", "Licorice"},
                                                         {"Frog", "Rock"}};

// A kind in any colour, which has no picture, and in its seven colours. `look` takes the colour's number.
void addColours(std::vector<ChoiceRow>& rows, const char* kind, const char* look,
                std::optional<CountFamily> family = {}, const char* overlay = "") {
    // Every kind takes one id for each slot, slot 0 included, so the rows of a kind are
    // consecutive: locks that begin at id 22 have blue at 23 and pink at 29.
    for (std::size_t colour = 0; colour < colourSlots; ++colour) {
        std::string label = fmt::format("{} {}", colourLabels[colour], kind);
        if (label == "Normal Key") label = "Norma Key";  // the captions as the designers know them
        if (label == "Purple Cross") label = "Purpe Cross";
        const std::size_t id = rows.size();
        // `position` is not named, so it takes its default, the id just set. A family gives slot 0
        // a count too, although that row has no picture.
        rows.push_back({.id = id,
                        .label = label,
                        .count = family ? std::optional(std::pair{*family, colour}) : std::nullopt,
                        .picture = colour == 0 ? "" : fmt::format(fmt::runtime(look), colour),
                        .overlay = colour == 0 || !*overlay ? "" : fmt::format(fmt::runtime(overlay), colour)});
    }
}

// Rows without colours or a count, numbered on from whatever the list already holds.
void addSingles(std::vector<ChoiceRow>& rows, std::initializer_list<std::pair<const char*, const char*>> labels) {
    for (const auto& [label, picture] : labels) {
        const std::size_t id = rows.size();
        rows.push_back({.id = id, .label = label, .picture = picture});
    }
}

// The common head of the boss, negative and counter lists: 22 patterns take ids 0 to 21 and the
// locks 22 to 29, so each list's own rows begin at 30. Another pattern would shift the locks and
// all that follows, and the 30 in `counterRows` would have to move with them.
std::vector<ChoiceRow> patternsAndLocks(CountFamily locks) {
    std::vector<ChoiceRow> rows;
    for (const auto& pattern : patterns) addSingles(rows, {pattern});
    addColours(rows, "Lock", "Candy_{}_lock", locks);
    return rows;
}

}  // namespace

// The layers take ids 30 to 35 and the two-layer shell 36, whereas in `negativeRows` the shell has
// 30; a choice made for one list does not fit the other.
std::vector<ChoiceRow> bossAttackRows(CountFamily locks) {
    std::vector<ChoiceRow> rows = patternsAndLocks(locks);
    addSingles(rows, {{"oneLayer", "oneLayer"},
                      {"twoLayer", "twoLayer"},
                      {"threeLayer", "threeLayer"},
                      {"fourLayer", "fourLayer"},
                      {"fiveLayer", "fiveLayer"},
                      {"sixLayer", "sixLayer"},
                      {"2LayerShell", "Licorice2"}});
    return rows;
}

// Ninety rows, ids 0 to 89. The two single rows sit between the kinds, at 8 and 65, so ids are not
// plain multiples of eight: StripeR begins at 9 and Cross at 66. Only Move, HonCom, Gift and Time
// edit a count.
std::vector<ChoiceRow> positiveRows() {
    using F = CountFamily;
    std::vector<ChoiceRow> rows;
    addColours(rows, "Balloon", "Candy_{}");
    addSingles(rows, {{"Rainbow Balloon", "butterfly"}});
    // Both stripe pictures are drawn over each other, which sets this kind apart from StripeH and
    // StripeV with one each.
    addColours(rows, "StripeR", "Candy_{}_Stripe_Side", {}, "Candy_{}_Stripe_Up");
    addColours(rows, "Bomb", "Candy_{}_Wrapper");
    addColours(rows, "Move", "Candy_{}_Fish_Moves", F::Move);
    addColours(rows, "HonCom", "Candy_{}_Blast", F::Hc);
    addColours(rows, "Gift", "Candy_{}_Selected", F::Gift);
    addColours(rows, "Key", "Candy_{}_key");
    addColours(rows, "Time", "Candy_{}_Fish_Time", F::Time);
    addSingles(rows, {{"Dragon Ball", "dragon-balloon"}});
    addColours(rows, "Cross", "Candy_{}_cross");
    addColours(rows, "StripeH", "Candy_{}_Stripe_Side");
    addColours(rows, "StripeV", "Candy_{}_Stripe_Up");
    return rows;
}

std::vector<ChoiceRow> negativeRows(CountFamily locks) {
    std::vector<ChoiceRow> rows = patternsAndLocks(locks);
    addSingles(rows, {{"2LayerShell", "Licorice2"}});
    return rows;
}

std::vector<ChoiceRow> counterRows() {
    std::vector<ChoiceRow> rows = patternsAndLocks(CountFamily::LockCounter);
    addSingles(rows, {{"One Layer", "oneLayer"},
                      {"Two Layer", "twoLayer"},
                      {"Three Layer", "threeLayer"},
                      {"Four Layer", "fourLayer"},
                      {"Five Layer", "fiveLayer"},
                      {"Six Layer", "sixLayer"}});
    // Starts at 1, as the wobblers have no "Normal" row; "Wobble Random" follows the seven colours
    // as a single row. They take ids 36 to 42, and the random one 43.
    for (std::size_t colour = 1; colour < colourSlots; ++colour) {
        const std::size_t id = rows.size();
        rows.push_back({.id = id,
                        .label = fmt::format("Wobble {}", colourLabels[colour]),
                        .picture = fmt::format("Candy_{}_ObjB", colour)});
    }
    addSingles(rows, {{"Wobble Random", ""}, {"Double Shell", "Licorice2"}});
    // The list leaves a line free after the locks, where the other negative lists have their two-layer shell.
    for (ChoiceRow& row : rows) {
        // Only the place changes: the last lock stays at 29, "One Layer" with id 30 goes to 31,
        // and the choices keep their ids.
        if (row.id >= 30) row.position = row.id + 1;
    }
    return rows;
}

// Ids are written out because 2 and 4 have no row; the last number is the position. "Web" has id 0
// yet stands at the bottom.
std::vector<ChoiceRow> spiderRows() {
    return {{1, "Web 2x2", std::nullopt, 0},
            {3, "Web H", std::nullopt, 1},
            {5, "Web V", std::nullopt, 2},
            {0, "Web", std::nullopt, 3}};
}

namespace {

// The columns of a row, tight enough that the longest caption, its picture and both fields stand in a view of 240
// beside its vertical bar, so that a designer reads the row and reaches its fields without scrolling sideways.
constexpr gui::Area toggleAt{0, 0, 100, 20}, pictureAt{100, 0, 20, 20}, probAt{124, 0, 22, 20},
    weightAt{148, 0, 20, 20}, countLabelAt{174, 0, 28, 20}, countAt{204, 0, 20, 20};
// Comes to 224, which leaves 16 of a 240 view for the bar.
constexpr float rowWidth = countAt.x + countAt.width;
// A note of a row with a count, which finds room only after its fields.
constexpr gui::Area noteAt{rowWidth + 4, 0, 110, 20};

// Replaces only the y, so a column's own y plays no part.
gui::Area onRow(gui::Area column, float y) { return {column.x, y, column.width, column.height}; }

// An empty text and "-1" pass without a note; other text has to be a number.
bool unread(const std::string& text) { return !text.empty() && text != "-1" && !isNumberText(text); }

// The note that a chosen row with a count needs, if any, for its weight and count.
const char* noteOf(bool weightUnread, bool countUnread) {
    return weightUnread && countUnread ? "Prob, Count: no numbers"
           : weightUnread              ? "Prob: no number"
           : countUnread               ? "Count: no number"
                                       : nullptr;
}

}  // namespace

// Goes over the rows twice, because the scroll view needs the size of its content before a row is
// drawn. The toggles and fields edit `choice` and `counts` in place.
void drawChoiceRows(gui::Area area, const std::vector<ChoiceRow>& rows, Choice& choice, ColourCounts& counts,
                    Vec2& scroll) {
    // Call it only for a row whose `count` is set, since it reads the optional unchecked.
    const auto countOf = [&](const ChoiceRow& row) -> std::string& {
        return counts[std::size_t(row.count->first)][row.count->second];
    };
    float bottom = 0;
    bool noted = false;  // the page grows sideways only while a row shows a note after its fields
    for (const ChoiceRow& row : rows) {
        // Taken from the positions, not the number of rows: the counter list has 45 rows, but its
        // free line makes it 46 lines, or 1150 high.
        bottom = std::max(bottom, rowHeight * float(row.position + 1));
        // Rows without a count are left out, as their "wrong" fits within the normal width. The
        // texts are read before the fields edit them, so a note caused by this pass's typing
        // widens the page at the next draw.
        if (row.count && row.id < choice.chosen.size() && choice.chosen[row.id])
            noted = noted || noteOf(unread(choice.weights[row.id]), unread(countOf(row)));
    }
    gui::scrollView(area, {noted ? noteAt.x + noteAt.width : rowWidth, bottom}, scroll, [&] {
        for (const ChoiceRow& row : rows) {
            // A table may be longer than the choice it edits; the rows beyond its end are not
            // drawn, though their height still counts above.
            if (row.id >= choice.chosen.size()) continue;
            const float y = rowHeight * float(row.position);
            bool on = choice.chosen[row.id];
            gui::toggle(onRow(toggleAt, y), row.label.c_str(), on);
            choice.chosen[row.id] = on;
            gui::picture(onRow(pictureAt, y), creatorPicture(row.picture));
            if (!row.overlay.empty()) gui::picture(onRow(pictureAt, y), creatorPicture(row.overlay));
            if (!on) continue;
            gui::label(onRow(probAt, y), "Prob");
            gui::textField(onRow(weightAt, y), choice.weights[row.id], 3);
            // Read after the field, so the mark answers to what was typed in this pass.
            const bool weightUnread = unread(choice.weights[row.id]);
            if (!row.count) {
                if (weightUnread) gui::label(onRow(countLabelAt, y), "wrong");  // where a count would stand
                continue;
            }
            gui::label(onRow(countLabelAt, y), "Count");
            gui::textField(onRow(countAt, y), countOf(row), 3);
            if (const char* note = noteOf(weightUnread, unread(countOf(row)))) gui::label(onRow(noteAt, y), note);
        }
    });
}

}  // namespace puffmere::editor
