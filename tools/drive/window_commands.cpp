// The frames that the driver runs, shown in the game's own window as they run, at the pace of a display, with the
// game's sound.
#include "app/boot.h"
#include "drive/commands.h"
#include "engine/render/screen.h"
#include "engine/sdl/mixer.h"
#include "engine/sdl/window.h"

namespace puffmere::driver {
namespace {

// Never destroyed, as the graphics driver shuts itself down before static objects are.
Window* window = nullptr;
audio::Output* soundDevice = nullptr;

void openWindow(const Arguments&, Json& answer) {
    if (window) fail("the window is open already");
    if (!currentScene().empty()) fail("the window opens before the game boots, as the game's does");
    window = new Window(gameWindow(Screen::size()));
    // The sounds are loaded and played as the game's window plays them, on the device that SDL_AUDIODRIVER names.
    soundDevice = openSoundDevice().release();
    // Its frames take time of their own, in which the game's threads do their work, as in the game's window.
    Application::paced = true;
    Application::frameEnded.subscribe(forever(), [] { window->show(); });
    answer["size"] = {Screen::windowSize().x, Screen::windowSize().y};
}

const Commands commands{
    {"window", openWindow, false},
};

}  // namespace
}  // namespace puffmere::driver
