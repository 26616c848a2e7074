// A plain immediate-mode GUI for developers' overlays, drawn over the game's picture in the desktop window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine::gui {

// Areas count from the top left of this space, which is stretched over the window; in a window, from its corner.
inline constexpr Vec2 referenceSize{320, 480};

// Another space for the rest of this picture's controls, such as a landscape one.
void useCanvas(Vec2 size);

struct Area {
    float x = 0, y = 0, width = 0, height = 0;
};

// Has `controls` called for every picture while the owner lives. Until the first call, the GUI costs nothing.
void show(const Tracked* owner, std::function<void()> controls);

// The player may drag it, which changes `area`.
void window(const char* title, Area& area, const std::function<void()>& controls);
// These say whether the player has just used them.
bool button(Area area, const std::string& caption);
bool toggle(Area area, const char* caption, bool& isOn);
// A toggle that shows a sprite of the game's atlases in place of a caption; the caption where there is no such sprite.
bool toggle(Area area, std::string_view sprite, const char* caption, bool& isOn);
bool textField(Area area, std::string& text, std::size_t longest);
// A field that shows what is typed as asterisks.
bool passwordField(Area area, std::string& text, std::size_t longest);
void label(Area area, const char* text);
// A sprite of the game's atlases, fitted into the area in its own proportions; an unknown or empty name shows nothing.
void picture(Area area, std::string_view sprite);

// A filled box with a sprite and a line of text in its middle; the colour as 0xRRGGBBAA.
struct Box {
    Area area;
    std::uint32_t colour = 0;
    std::string text;
    std::uint32_t textColour = 0x000000ff;
    std::string sprite;
    bool mirrored = false;
    // A part of the sprite, as shares of its width and height (left, top, right, bottom), which then fills the box.
    std::array<float, 4> part{0, 0, 1, 1};
};
// Draws the boxes behind every window. Says where a press of either mouse button landed in `area`, from its corner,
// unless a window took it.
std::optional<Vec2> board(Area area, const std::vector<Box>& boxes);
// Controls placed on a taller page, of which `area` shows a part; `scroll` learns where the player has moved it.
void scrollView(Area area, Vec2 page, Vec2& scroll, const std::function<void()>& controls);
// One line of each item, after its sprite where `sprites` names one; says whether the player chose one, which
// `chosen` then names.
bool list(Area area, const std::vector<std::string>& items, int& chosen, const std::vector<std::string>& sprites = {});

}  // namespace engine::gui
