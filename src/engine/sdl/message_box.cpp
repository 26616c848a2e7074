#include "engine/sdl/message_box.h"

#include <SDL.h>

namespace engine {

bool showErrorBox(const std::string& title, const std::string& message) {
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace engine
