// What a player and their device can do: touch, type, wait, turn, leave and come back.
#include "drive/commands.h"
#include "drive/finger.h"
#include "drive/level_play.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"

namespace puffmere::driver {
namespace {

void moveWallClock(double seconds) { Time::setWall(Time::wall() + seconds); }

// A paused application runs no frames, but the world's time goes on, and the device's time since the start with it.
void wait(const Arguments& arguments, Json&) {
    const float seconds = arguments.number(0);
    if (seconds < 0) fail("cannot wait for a negative time");
    Application::paused() ? Time::passWithoutFrames(seconds) : Application::run(seconds);
}

template <Key key>
void press(const Arguments&, Json&) {
    Input::feedKey(key);
    Application::step();
}

// Only a drag that starts on the board has a target that something else could take from it.
void dragFinger(const Arguments& arguments, Json&) {
    const Vec2 from = arguments.point(0);
    const std::string taker = widgetAt(from);
    if (const std::optional<CellPos> cell = cellUnder(from); cell && !taker.empty())
        fail("cell {} {} is covered by {}", cell->row, cell->column, taker);
    drag(from, arguments.point(2), arguments.number(4));
}

// Spaces at either end are typed too.
void type(const Arguments& arguments, Json&) {
    if (arguments.verbatim().empty()) fail("there is nothing to type");
    Input::feedText(arguments.verbatim());
    Application::step();
}

void wheel(const Arguments& arguments, Json&) {
    Input::feedWheel(arguments.point(0), arguments.number(2));
    Application::step();
}

void pause(const Arguments&, Json&) {
    Application::setFocused(false);
    Application::setPaused(true);
}

void resume(const Arguments&, Json&) {
    Application::setPaused(false);
    Application::setFocused(true);
}

void resize(const Arguments& arguments, Json&) {
    const Vec2 size(arguments.integer(0), arguments.integer(1));
    if (size.x < 1 || size.y < 1) fail("a window needs a positive size");
    Screen::setWindowSize(size);
}

const Commands commands{
    {"wait", wait},
    {"tap", [](const Arguments& a, Json&) { tap(a.rest(0)); }},
    {"touch", [](const Arguments& a, Json&) { touch(a.point(0)); }},
    {"drag", dragFinger},
    {"wheel", wheel},
    {"type", type},
    {"back", press<Key::Back>},
    {"enter", press<Key::Enter>},
    {"pause", pause},
    {"resume", resume},
    {"resize", resize},
    {"clock",
     [](const Arguments& a, Json& answer) {
         moveWallClock(a.preciseNumber(0));
         answer["now"] = Time::wall();
     },
     false},
};

}  // namespace
}  // namespace puffmere::driver
