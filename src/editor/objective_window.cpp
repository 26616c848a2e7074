// The objective window: score, ingredients, jelly, stone and the orders to collect.
#include <fmt/format.h>

#include "editor/board_edits.h"
#include "editor/level_editor.h"
#include "editor/level_writer.h"
#include "editor/pictures.h"

namespace puffmere::editor {
namespace {

// One row of the order list. The place in the table decides only where the row is shown; what it
// edits is decided by `kind`.
struct OrderRow {
    const char* label;
    // Index into the draft's orders. "SurPower" is the eighth row but edits order 20, so rows can
    // be moved freely as long as their kind goes with them.
    std::size_t kind;
    // False for orders that are simply on or off; their count is then never offered for editing
    // here.
    bool hasCount;
    const char* picture;  // beside the toggle, which tells the two "PowerBreak" rows apart
};

// In the order the window lists them; kinds 16 to 19 have no row.
constexpr OrderRow orderRows[]{
    {"Blue", 0, true, "Candy_1"},
    {"Orange", 1, true, "Candy_2"},
    {"Purple", 2, true, "Candy_3"},
    {"Yellow", 3, true, "Candy_4"},
    {"Green", 4, true, "Candy_5"},
    {"Red", 5, true, "Candy_6"},
    {"Pink", 6, true, "Candy_7"},
    {"SurPower", 20, true, "Candy_6_Selected"},
    {"ObjBreak", 21, true, "Licorice"},
    {"ColorBlast", 22, true, "Candy_6_Blast"},
    {"Key", 23, true, "Candy_6_key"},
    {"Lock", 24, true, "Candy_6_lock"},
    {"Special", 25, true, "SpecialCandy"},
    {"bugPos", 26, true, "bugPositive"},
    {"bugNeg", 27, true, "bugNagative"},
    {"eggPos", 28, true, "eggPositive"},
    {"eggNeg", 29, true, "eggNegative"},
    {"WobbleToy", 30, false, "objObjectB"},
    {"Smily", 31, true, "objObjectA"},
    {"SixLayer", 32, true, "objSixLayer"},
    {"BigBomb", 33, true, "objRinggg"},
    {"Parachut", 34, false, "parachute"},
    {"Candy", 35, true, "objCandyBag"},
    {"Star", 36, true, ""},
    {"Butterfly", 37, false, "objButterflyObj"},
    {"BubbleFish", 38, true, "objBubbleFish"},
    {"MovingObj", 39, true, "objRobot"},
    {"SpreadJam", 7, false, "jam"},
    {"PowerBreak", 8, false, "Obj_Power_breaker"},
    {"PowerBreak", 9, false, "5-layer-obj"},
    {"beetle", 10, false, "jumperObj"},
    {"BeeInJar", 11, false, "BeeInJar"},
    {"DoubleCounter", 12, true, "PlaneObj"},
    {"Gummy", 13, false, "gummyObj"},
    {"ShellGen", 40, false, "ShellGenerator"},
    {"LockerCake", 14, false, "locker-object-1"},
    {"BalloonEater", 15, false, "gummyObj"},
    {"Rock", 41, true, "Rock"},
};

// Used both for the step between rows and for the height of the scrolled area, which must agree or
// the last rows could not be reached.
constexpr float rowHeight = 25;

// Beside a field of a whole number, while it holds something else: the game could not read it.
void markIfNoNumber(gui::Area area, const std::string& text) {
    // An empty field is let pass, so the note does not flash up while a number is being retyped.
    if (!text.empty() && !isWholeNumber(text)) gui::label(area, "not a number");
}

}  // namespace

// Searches by kind, since the table is not in order of kind. Captions are not unique: 8 and 9 both
// give "PowerBreak". Kinds 16 to 19 get the fallback text. The views point at string literals and
// so stay valid.
std::string_view orderCaption(std::size_t kind) {
    for (const OrderRow& row : orderRows) {
        if (row.kind == kind) return row.label;
    }
    return "without a row";
}

// Draws nothing while objectivesBesideBoss() is empty. With Score and Order set beside a boss, it
// reads "Score and Order are kept here, not saved."
void LevelEditor::bossNotice(gui::Area area, std::size_t widest) const {
    const std::vector<std::string> besides = objectivesBesideBoss(draft_);
    if (besides.empty()) return;
    const std::string notice = fmt::format("A boss level has no other objective: {} {} kept here, not saved.",
                                           inWords(besides), besides.size() == 1 ? "is" : "are");
    for (const std::string& line : wrapped(notice, widest)) {
        gui::label(area, line.c_str());
        // `area` is the function's own copy, so it can move down line by line without shifting the
        // caller's layout.
        area.y += area.height;
    }
}

// Toggles and fields write straight into the draft. Switching an objective off hides its fields
// but leaves their text, which is there again when it is switched back on.
void LevelEditor::objectiveWindow() {
    LevelDraft& d = draft_;
    gui::toggle({5, 20, 50, 20}, "Ing", d.objective(Objective::Ingredient));
    if (d.objective(Objective::Ingredient)) {
        gui::label({60, 2, 40, 20}, "Count");
        gui::textField({60, 20, 40, 20}, d.targetIngredient, 10);
        gui::label({105, 2, 60, 20}, "Entry");
        gui::textField({105, 20, 60, 20}, d.ingredientEntryCol, 50);
        gui::label({170, 2, 60, 20}, "Exit");
        gui::textField({170, 20, 60, 20}, d.ingredientExitCol, 50);
        std::vector<std::string> unread;
        if (!d.targetIngredient.empty() && !isWholeNumber(d.targetIngredient)) unread.emplace_back("Count");
        // The columns may be lists such as "0,3,4", so they are tested differently from the count,
        // which must be a single number. The pairs hold pointers to the draft's texts and copy
        // nothing.
        for (auto [columns, caption] : {std::pair{&d.ingredientEntryCol, "Entry"}, {&d.ingredientExitCol, "Exit"}}) {
            if (!columns->empty() && !isWholeNumberList(*columns)) unread.emplace_back(caption);
        }
        // Beside the fields, in the room left of "ByMove".
        const std::vector<std::string> lines =
            unread.empty()
                ? std::vector<std::string>{}
                : wrapped(fmt::format("{}: {}", inWords(unread), unread.size() == 1 ? "no number" : "no numbers"), 15);
        // Centres the lines on y 30, the middle of the fields: one line starts at 24, two at 18
        // and 30.
        float y = 30 - 6 * float(lines.size());
        for (const std::string& line : lines) {
            gui::label({233, y, 86, 12}, line.c_str());
            y += 12;
        }
    }
    gui::toggle({5, 45, 50, 20}, "Score", d.objective(Objective::Score));
    if (d.objective(Objective::Score)) {
        gui::textField({60, 45, 70, 20}, d.targetScore, 10);
        markIfNoNumber({135, 45, 80, 20}, d.targetScore);
    }
    gui::toggle({5, 70, 100, 20}, "Jelly", d.objective(Objective::Jelly));
    gui::toggle({5, 95, 100, 20}, "Stone", d.objective(Objective::Stone));
    gui::toggle({5, 120, 100, 20}, "Order", d.objective(Objective::Orders));
    if (d.objective(Objective::Orders)) {
        // The inner height follows the table: 38 rows of 25 plus 10 make 960, so a new row needs
        // no change here.
        gui::scrollView({5, 145, 240, 150}, {220, rowHeight * float(std::size(orderRows)) + 10}, scrollPosition_, [&] {
            float y = 0;
            for (const OrderRow& row : orderRows) {
                OrderKind& order = d.orders[row.kind];
                gui::toggle({0, y, 95, 20}, row.label, order.on);
                // The field appears only for an order that is on and has a count. A count typed
                // earlier stays in the draft while it is hidden.
                if (row.hasCount && order.on) {
                    gui::textField({130, y, 25, 20}, order.count, 3);
                    markIfNoNumber({158, y, 62, 20}, order.count);
                }
                gui::picture({90, y, 20, 20}, creatorPicture(row.picture));
                y += rowHeight;
            }
        });
    }
    // Comes after the toggles, so it already reflects an objective switched on or off in this
    // draw.
    bossNotice({250, 50, 225, 14}, 42);
    if (gui::button({0, 300, 80, 20}, "Bird")) press("Bird");
    if (gui::button({255, 300, 80, 20}, "Ring")) press("Ring");
    if (gui::button({340, 300, 80, 20}, "Boss")) press("Boss");
    if (gui::button({340, 275, 80, 20}, "Boss2")) press("Boss2");
    if (gui::button({85, 300, 80, 20}, "Reset")) resetObjectives(d);
    if (gui::button({170, 300, 80, 20}, "Menu")) press("Menu");
    if (gui::button({320, 20, 100, 20}, "ByMove")) press("ByMove");
}

}  // namespace puffmere::editor
