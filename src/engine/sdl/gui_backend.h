// The immediate-mode GUI library's pictures drawn with SDL's renderer, and its keys fed from SDL's events: the back end
// that Debian builds the library without.
#pragma once

#include <imgui.h>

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

}  // namespace engine::gui
