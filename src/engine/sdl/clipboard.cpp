/*
 * Passes text to SDL's clipboard; failure is logged, not returned.
 */
#include "engine/sdl/clipboard.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

void setClipboardText(const std::string& text) {
    // Text past an embedded null is not copied.
    if (SDL_SetClipboardText(text.c_str()) != 0) logWarning("cannot copy to the clipboard: {}", SDL_GetError());
}

}  // namespace engine
