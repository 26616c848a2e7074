// The colour probability by move window: the weights of the seven colours in each window of moves.
#include <fmt/format.h>

#include "editor/level_editor.h"
#include "editor/pictures.h"
#include "prelude/parse.h"

namespace puffmere::editor {

void LevelEditor::colourWindow() {
    LevelDraft& d = draft_;
    gui::toggle({20, 5, 250, 20}, "Candy Probability By Move", d.byMove);
    if (d.byMove) {
        gui::label({150, 30, 75, 20}, "Interval");
        gui::textField({235, 30, 25, 20}, d.windowCount, 2);
        gui::label({10, 50, 50, 20}, "Move");
        for (int colour = 1; colour <= 7; ++colour)
            gui::picture({65 + 40 * float(colour - 1), 50, 15, 20}, creatorPicture(fmt::format("Candy_{}", colour)));
        // There are rows for ten windows; the writer keeps at most ten too.
        const int windows = std::clamp(parseInt(d.windowCount).value_or(0), 0, int(colourWindows));
        for (int i = 0; i < windows; ++i) {
            const float y = 75 + 24 * float(i);
            gui::textField({10, y, 25, 20}, d.windowEnds[std::size_t(i)], 2);
            for (std::size_t colour = 0; colour < 7; ++colour)
                gui::textField({60 + 40 * float(colour), y, 25, 20}, d.windows[std::size_t(i)].weights[colour], 2);
        }
    }
    if (gui::button({370, 10, 80, 20}, "Back")) press("Back");
}

}  // namespace puffmere::editor
