// The windows of the mystery objects and of the counter objects: what they leave behind when they open.
#include "editor/choice_rows.h"
#include "editor/level_editor.h"

namespace puffmere::editor {

// Two lists side by side, each drawn only while its toggle is on. They use scroll positions 0 and
// 2, of which 0 also serves the moving-object window and 2 the counter-object window.
void LevelEditor::mysteryWindow() {
    LevelDraft& d = draft_;
    static const std::vector<ChoiceRow> positive = positiveRows();
    static const std::vector<ChoiceRow> negative = negativeRows(CountFamily::Lock);
    gui::toggle({0, 2, 170, 20}, "Positive Probablity", d.posMystery.on);
    if (d.posMystery.on) {
        gui::textField({170, 2, 50, 20}, d.posMysteryChance, 3);
        drawChoiceRows({0, 22, 240, 260}, positive, d.posMystery.list, d.counts, scrollPositions_[0]);
    }
    gui::toggle({240, 2, 170, 20}, "Negative Probablity", d.negMystery.on);
    if (d.negMystery.on) {
        gui::textField({410, 2, 50, 20}, d.negMysteryChance, 3);
        drawChoiceRows({240, 22, 240, 260}, negative, d.negMystery.list, d.counts, scrollPositions_[2]);
    }
    if (gui::button({390, 290, 80, 20}, "Menu")) press("Extra");
    if (gui::button({300, 290, 80, 20}, "Reset")) {
        // A new draft supplies the starting lists and toggles, while the two chances are set to
        // "-1" by hand. d.counts, which the rows are also given, is not touched.
        const LevelDraft fresh;
        d.posMystery = fresh.posMystery;
        d.negMystery = fresh.negMystery;
        d.posMysteryChance = d.negMysteryChance = "-1";
    }
}

// The single-list counterpart of mysteryWindow(). Its "Menu" button leads to the main menu and not
// to "Extra".
void LevelEditor::counterObjectWindow() {
    LevelDraft& d = draft_;
    static const std::vector<ChoiceRow> rows = counterRows();
    gui::toggle({5, 2, 170, 20}, "Counter Object Probablity", d.counterObject.on);
    if (d.counterObject.on)
        drawChoiceRows({5, 27, 450, 250}, rows, d.counterObject.list, d.counts, scrollPositions_[2]);
    if (gui::button({250, 285, 80, 20}, "Menu")) press("Menu");
}

}  // namespace puffmere::editor
