// The immediate-mode GUI library's pictures drawn with SDL's renderer, and its keys fed from SDL's events: the back end
// that Debian builds the library without.
#pragma once

#include <imgui.h>

#include <array>
#include <deque>
#include <optional>
#include <set>

#include "engine/render/draw_list.h"
#include "engine/sdl/handle.h"

namespace engine {
class Renderer;
}

namespace engine::gui {

// The library names a texture by a pointer: the font's is its SDL texture, and an atlas page's this key, whose
// pictures give their corners in the page's pixels, since only the renderer knows its size.
ImTextureID atlasPageKey(TextureId page);

void drawLists(Renderer& renderer, const ImDrawData& data);

// The renderer frees the texture when it goes.
void loadFont(SDL_Renderer* renderer, ImFontAtlas& fonts);

// The library reads the keys that are down, and the modifiers held, when a picture begins, so a key pressed and let
// go between two pictures would never be seen: a quick Ctrl+A would type nothing and select nothing. A key and the
// modifiers held with it therefore stay down until a picture has seen them.
class KeyLatch {
public:
    void feed(const SDL_KeyboardEvent& key);
    void pictureSeen();

private:
    static void setModifiers(int mod);

    std::set<int> unseen_, released_;
    int held_ = 0, heldWithUnseen_ = 0;
};

// The library reads where the pointer is and which of its buttons are down once a picture, so a press and the moves
// after it within one picture would reach it as a press where the pointer ended up: a scroll bar's handle, taken and
// moved at once, would be held by another point than the one taken and would stay behind the pointer. The window's
// pointer events therefore reach it in turn: a picture sees the moves up to the next press or release and that one at
// its own place, and what came after it waits for the pictures that follow. It ignores the other events.
class PointerQueue {
public:
    void feed(const SDL_Event& event);
    // After the platform's back end has begun the picture, whose own reading of the display it replaces.
    void pictureBegins();

private:
    struct Change {
        std::optional<ImVec2> place;  // none once the pointer has left the window
        int button = -1;              // the library's number of the button pressed or let go; none for a move
        bool isDown = false;
    };

    std::deque<Change> waiting_;
    std::optional<ImVec2> place_;
    std::array<bool, 3> down_{};
};

}  // namespace engine::gui
