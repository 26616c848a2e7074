// A tiny window for gui.sh: a text field, a control that shows up once the field holds something new, and a scroll
// view whose page is wider than the view, drawn by the tools' GUI. Closed, it prints what the field holds and how far
// the view was scrolled sideways.

#include <cstdio>

#include "engine/engine.h"
#include "engine/sdl/immediate_gui.h"
#include "engine/sdl/window.h"

using namespace engine;

int main() {
    Window window({"GuiProbe", {}, Vec2(320, 480)});
    std::string text = "0", more;
    Vec2 scroll{};
    gui::show(forever(), [&] {
        gui::textField({10, 10, 100, 30}, text, 10);
        // As the rows of a list that a count typed in a field asks for.
        if (text != "0") gui::textField({10, 50, 100, 30}, more, 10);
        gui::scrollView({10, 100, 200, 200}, {800, 180}, scroll, [] { gui::label({0, 0, 100, 20}, "Page"); });
    });
    window.run();
    std::printf("field %s scrolled %.0f\n", text.c_str(), scroll.x);
    Application::shutDown();
    return errorCount();
}
