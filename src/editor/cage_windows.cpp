// The bird and ring windows: fifteen numbered places each, shown on a copy of the board beside them.
#include "editor/board_edits.h"
#include "editor/level_editor.h"

namespace puffmere::editor {
namespace {

using gui::Area;

constexpr Area innerGridArea{262, 45, 200, 200};

struct CageColumns {
    float row, column, flip, shapeLabel, shape;
};

// Fifteen rows of 20 would run past the window's lower edge, so they scroll.
void cageRows(std::vector<Cage>& cages, const CageColumns& at, Vec2& scroll) {
    gui::scrollView({0, 40, 250, 255}, {235, 20 * float(placementSlots)}, scroll, [&] {
        for (std::size_t slot = 0; slot < placementSlots && slot < cages.size(); ++slot) {
            Cage& cage = cages[slot];
            const float y = 20 * float(slot);
            gui::label({5, y, 70, 20}, "Place");
            gui::textField({at.row, y, 20, 20}, cage.row, 2);
            gui::textField({at.column, y, 20, 20}, cage.column, 2);
            if (at.flip > 0) gui::toggle({at.flip, y, 40, 20}, "Flip", cage.flip);
            gui::label({at.shapeLabel, y, 60, 20}, "Shape");
            // Only a shape that the designer types changes the placement; showing it copies nothing.
            std::string shape = cage.sizeRows;
            if (gui::textField({at.shape, y, 30, 20}, shape, 2)) setCageShape(cage, shape);
        }
    });
}

}  // namespace

void LevelEditor::birdWindow() {
    LevelDraft& d = draft_;
    gui::toggle({5, 2, 70, 20}, "Bird", d.objective(Objective::Birds));
    if (d.objective(Objective::Birds)) {
        gui::label({40, 20, 30, 20}, "Row");
        gui::label({75, 20, 30, 20}, "Col");
        cageRows(d.birds, {40, 75, 110, 160, 205}, scrollPosition_);
        gui::toggle({340, 260, 80, 20}, "Objective", d.birdsAreObjective);
    }
    innerGrid(innerGridArea);
    if (gui::button({340, 295, 80, 20}, "Back")) press("Back");
    if (gui::button({400, 5, 80, 20}, "check")) press("check");
    if (gui::button({310, 5, 80, 20}, "Reset")) {
        resetBirds(d);
        checkedBirds_ = d.birds;  // taken off the copy of the board at once
    }
}

void LevelEditor::ringWindow() {
    LevelDraft& d = draft_;
    gui::toggle({5, 2, 70, 20}, "Ring", d.ringsUsed);
    if (d.ringsUsed) {
        gui::label({55, 20, 30, 20}, "Row");
        gui::label({105, 20, 30, 20}, "Col");
        cageRows(d.rings, {55, 105, 0, 150, 195}, scrollPosition_);
    }
    innerGrid(innerGridArea);
    if (gui::button({340, 285, 80, 20}, "Back")) press("Back");
    if (gui::button({400, 5, 80, 20}, "check")) press("check");
    if (gui::button({310, 5, 80, 20}, "Reset")) {
        resetRings(d);
        checkedRings_ = d.rings;
    }
}

}  // namespace puffmere::editor
