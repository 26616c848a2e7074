// The moving-object window: which robots come in from the top and from the bottom, and where they leave.
#include <fmt/format.h>

#include "editor/board_edits.h"
#include "editor/level_editor.h"

namespace puffmere::editor {
namespace {

using gui::Area;

// The position is the kind: it indexes the rows of a side and, counted from 1, picks the picture,
// so "Blue" goes with robotDown1. Reordering the names would label the wrong robots.
constexpr std::array<const char*, movingKinds> kindNames{"Blue", "Orange", "Purple", "Yellow", "Green", "Red", "Pink"};

// One side's seven rows; they are wider than the view, which scrolls sideways to the counts and intervals.
void movingRows(MovingObjects& side, Area view, Vec2& scroll) {
    // The inner height of 170 is the last row's top, 6 x 25 = 150, plus its 20. A further kind
    // needs it raised.
    gui::scrollView(view, {580, 170}, scroll, [&] {
        for (std::size_t kind = 0; kind < movingKinds; ++kind) {
            MovingKind& row = side.kinds[kind];
            const float y = 25 * float(kind);
            gui::picture({95, y, 20, 20}, fmt::format("robotDown{}", kind + 1));
            gui::toggle({0, y, 95, 20}, kindNames[kind], row.on);
            // The fields of a kind that is off are hidden but keep their text, which is back when
            // it is switched on again.
            if (!row.on) continue;
            gui::label({120, y, 50, 20}, "Count");
            gui::textField({160, y, 25, 20}, row.count, 3);
            gui::label({200, y, 60, 20}, "Interval");
            gui::textField({250, y, 125, 20}, row.interval, 99);
            gui::label({390, y, 60, 20}, "AddMove");
            gui::textField({450, y, 25, 20}, row.addMove, 3);
        }
    });
}

}  // namespace

// Both sides go through movingRows() with a scroll position each, so that one can be scrolled
// without the other.
void LevelEditor::movingObjectWindow() {
    LevelDraft& d = draft_;
    gui::toggle({5, 5, 150, 20}, "MovingObjectFromTop", d.topMoving.on);
    if (d.topMoving.on) movingRows(d.topMoving, {0, 30, 240, 190}, scrollPositions_[0]);
    gui::toggle({245, 5, 170, 20}, "MovingObjectFromBottom", d.bottomMoving.on);
    if (d.bottomMoving.on) movingRows(d.bottomMoving, {240, 30, 240, 190}, scrollPositions_[1]);
    // The exit columns are shown whether or not a side is switched on, and their text goes into
    // the draft as typed.
    gui::label({10, 220, 120, 20}, "Exit At Bottom");
    gui::textField({10, 240, 170, 20}, d.movingObjBottomExitCol, 99);
    gui::label({250, 220, 110, 20}, "Exit At Top");
    gui::textField({250, 240, 170, 20}, d.movingObjTopExitCol, 99);
    gui::toggle({5, 270, 150, 20}, "On Board Moving Up", d.onBoardReverse);
    if (d.onBoardReverse) {
        gui::label({15, 290, 50, 20}, "Ids");
        gui::textField({45, 290, 170, 20}, d.onBoardReverseIds, 99);
    }
    if (gui::button({300, 290, 80, 20}, "Reset")) resetMovingObjects(d);
    if (gui::button({390, 290, 80, 20}, "Menu")) press("Extra");
}

}  // namespace puffmere::editor
