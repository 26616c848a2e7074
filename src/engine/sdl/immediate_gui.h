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

// Names the controls that follow outside any window, until the next call or the next picture; a window's controls
// go by its title's first line.
void panel(std::string_view name);

// The controls as the last picture showed them, for a tool that steers the GUI from outside as a person would.
enum class ControlKind { Button, Toggle, Field, List, Label };
struct ShownControl {
    std::string window;
    ControlKind kind = ControlKind::Label;
    // A button's or toggle's own caption. A field or list goes by the label or toggle before it on its line, else
    // by the heading above it; where that names several of one kind in a window, by the line's first caption, the
    // heading and the scroll view's heading in turn, and then by a number in drawing order.
    std::string caption;
    // With every qualifier, which keeps naming it as more controls appear; with its number where even that names
    // several.
    std::string fullCaption;
    // A field's text (asterisks for a password), "on" or "off", a list's chosen item, a label's text.
    std::string value;
    std::vector<std::string> items;  // a list's
    // Every other name that only it goes by, shorter or longer.
    std::vector<std::string> names;
    // It ends past the right edge of what shows it, its place or its scroll view beside the view's bar, so that a
    // part of it or of its caption shows only when scrolled sideways, or never.
    bool cut = false;
};
std::vector<ShownControl> shownControls();

// Has the next picture use the shown control of that window, kind and caption (either form) as a person would:
// press a button; set a toggle to `value` ("on", "off", or the other state when empty); type `value` into a field
// over what it held, as far as the field takes, and confirm it; choose the list's item named `value`. The control's
// own code then runs as for a person. Fails when no such control is shown or the value does not fit it.
void use(const std::string& window, ControlKind kind, const std::string& caption, const std::string& value = {});
// Until the next picture has drawn the control.
bool isUsePending();

// Runs the controls of one picture without drawing it, where there is no window, as the window would run them.
void runWithoutWindow();

}  // namespace engine::gui
