// The bug window: what the good and the bad bug and the spider leave behind, and how often they move.
#include "editor/choice_rows.h"
#include "editor/level_editor.h"

namespace puffmere::editor {

void LevelEditor::bugWindow() {
    LevelDraft& d = draft_;
    // The row tables are built on the first call and shared by later ones, so they must not depend
    // on the draft.
    static const std::vector<ChoiceRow> positive = positiveRows();
    static const std::vector<ChoiceRow> negative = negativeRows(CountFamily::Lock);
    static const std::vector<ChoiceRow> webs = spiderRows();
    // Holds references, so the widgets edit the draft and the scroll positions directly. The local
    // name hides the editor's own Section, which is why that member's type is written in full.
    struct Section {
        const char* title;
        gui::Area toggle, view;
        editor::Section& section;
        const std::vector<ChoiceRow>& rows;
        Vec2& scroll;
    };
    // Not static like the row tables: its references belong to this editor's draft and must be
    // bound anew on each call.
    const Section sections[]{
        {"Positive Bug Probablity", {0, 2, 170, 20}, {0, 22, 240, 130}, d.posBug, positive, scrollPositions_[0]},
        {"Spider Probablity", {0, 151, 170, 20}, {0, 173, 240, 129}, d.spider, webs, scrollPositions_[1]},
        {"Negative Bug Probablity", {240, 2, 170, 20}, {240, 22, 240, 130}, d.negBug, negative, scrollPositions_[2]},
    };
    for (const Section& each : sections) {
        gui::toggle(each.toggle, each.title, each.section.on);
        // A section that is off hides its list, but the entries stay in the draft.
        if (each.section.on) drawChoiceRows(each.view, each.rows, each.section.list, d.counts, each.scroll);
    }
    const std::pair<const char*, std::string*> moves[]{
        {"Pos Bug Move:", &d.posBugMove}, {"Neg Bug Move:", &d.negBugMove}, {"Spider Move:", &d.spiderMove}};
    float x = 2;
    for (const auto& [label, field] : moves) {
        gui::label({x, 300, 100, 20}, label);
        gui::textField({x + 88, 300, 30, 20}, *field, 2);
        // Puts the labels at x 2, 132 and 262, and their fields at 90, 220 and 350.
        x += 130;
    }
    gui::toggle({262, 150, 120, 20}, "Spider From Top", d.spidersFromTop);
    if (d.spidersFromTop) {
        // These fields show only while the toggle is on, at y 175, 200 and 225; their texts
        // outlast switching it off.
        const std::pair<const char*, std::string*> fields[]{{"Spider Count:", &d.topSpiderCounter},
                                                            {"Spider Interval:", &d.topSpiderInterval},
                                                            {"Spider Add Move:", &d.topSpiderAddMove}};
        float y = 175;
        for (const auto& [label, field] : fields) {
            gui::label({262, y, 100, 20}, label);
            gui::textField({360, y, 30, 20}, *field, 2);
            y += 25;
        }
    }
    if (gui::button({400, 300, 80, 20}, "Menu")) press("Menu");
}

}  // namespace puffmere::editor
