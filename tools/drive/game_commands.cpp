// The state of the game as a whole, and shortcuts for setting a scene.
#include "drive/commands.h"
#include "engine/render/screen.h"

namespace puffmere::driver {
namespace {

void state(const Arguments&, Json& answer) {
    answer["orientation"] = Screen::landscape() ? "landscape" : "portrait";
    answer["timeScale"] = Time::scale;
    answer["seconds"] = Time::now(Clock::Real);
    answer["objects"] = Object::count();
    answer["errors"] = errorCount();
}

const Commands commands{
    {"state", state},
};

}  // namespace
}  // namespace puffmere::driver
