// The row and column move window: which rows and columns of the board move, which way and how often.
#include "editor/level_editor.h"

namespace puffmere::editor {
namespace {

// One list of nine lines, each of which shows whole in a view of 240 beside its bar; `towardsFirst` is the caption of
// direction "0".
void lines(gui::Area view, Swipes& swipes, const char* towardsFirst, const char* towardsLast, Vec2& scroll) {
    gui::scrollView(view, {224, 300}, scroll, [&] {
        for (std::size_t i = 0; i < swipeLines; ++i) {
            SwipeLine& line = swipes.lines[i];
            const float y = 25 * float(i);
            gui::toggle({0, y, 95, 20}, std::to_string(i).c_str(), line.on);
            if (!line.on) continue;
            gui::label({30, y, 100, 20}, "Direction:");
            bool first = line.direction == "0", last = line.direction == "1";
            if (gui::toggle({90, y, 30, 20}, towardsFirst, first) && first) line.direction = "0";
            if (gui::toggle({120, y, 30, 20}, towardsLast, last) && last) line.direction = "1";
            gui::label({150, y, 50, 20}, "Interval:");
            gui::textField({202, y, 22, 20}, line.interval, 3);
        }
    });
}

}  // namespace

void LevelEditor::swipeWindow() {
    LevelDraft& d = draft_;
    gui::toggle({0, 5, 100, 20}, "Move Row", d.swipeRows.on);
    if (d.swipeRows.on) lines({0, 30, 240, 160}, d.swipeRows, "R", "L", scrollPositions_[0]);
    gui::toggle({240, 5, 100, 20}, "Move Column", d.swipeColumns.on);
    if (d.swipeColumns.on) lines({240, 30, 240, 160}, d.swipeColumns, "U", "D", scrollPositions_[2]);
    if (d.swipeRows.on || d.swipeColumns.on) {
        gui::label({5, 200, 100, 20}, "Mode: ");
        bool byMove = d.swipesByMove, byTime = !d.swipesByMove;
        if (gui::toggle({60, 200, 60, 20}, "Move", byMove) && byMove) d.swipesByMove = true;
        if (gui::toggle({120, 200, 60, 20}, "Time", byTime) && byTime) d.swipesByMove = false;
    }
    if (gui::button({150, 285, 80, 20}, "Reset")) {
        d.swipeRows = d.swipeColumns = Swipes();
        d.swipesByMove = true;
    }
    if (gui::button({250, 285, 80, 20}, "Menu")) press("Extra");
}

}  // namespace puffmere::editor
