// What a player and their device can do: touch, type, wait, turn, leave and come back.
#include "drive/commands.h"
#include "drive/finger.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"

namespace puffmere::driver {
namespace {

void moveWallClock(double seconds) { Time::setWall(Time::wall() + seconds); }

// A paused application runs no frames, but the world's time goes on.
void wait(const Arguments& arguments, Json&) {
    const float seconds = arguments.number(0);
    if (seconds < 0) fail("cannot wait for a negative time");
    Application::paused() ? moveWallClock(seconds) : Application::run(seconds);
}

template <Key key>
void press(const Arguments&, Json&) {
    Input::feedKey(key);
    Application::step();
}

void type(const Arguments& arguments, Json&) {
    Input::feedText(arguments.rest(0));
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
    {"drag", [](const Arguments& a, Json&) { drag(a.point(0), a.point(2), a.number(4)); }},
    {"wheel", wheel},
    {"type", type},
    {"back", press<Key::Back>},
    {"enter", press<Key::Enter>},
    {"pause", pause},
    {"resume", resume},
    {"resize", resize},
    {"clock", [](const Arguments& a, Json&) { moveWallClock(a.preciseNumber(0)); }, false},
};

}  // namespace
}  // namespace puffmere::driver
