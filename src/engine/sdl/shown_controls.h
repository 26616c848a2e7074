// What the GUI's pictures draw, kept for those who steer it from outside as a person would, and the one use that they
// asked for: each control notes itself here as it is drawn, and the controls of the picture before are named from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/run_state.h"
#include "engine/sdl/immediate_gui.h"

namespace engine::gui {

// A control, label or picture as it was drawn.
struct Drawn {
    std::string window;
    ControlKind kind = ControlKind::Label;
    std::string caption;
    Area area;  // from the corner of its window, where a scroll view's page lies unscrolled
    std::string value;
    std::vector<std::string> items;
    int view = -1;         // the scroll view it stands in, by its place in `views`
    bool picture = false;  // a picture, which only heads a column
    bool cut = false;
};
struct View {
    std::string window;
    Area area;
    int view = -1;
};
struct Use {
    std::string window;
    ControlKind kind;
    float x, y;
    std::string value;
};
// The picture being drawn and the one shown before it.
struct Record {
    std::vector<Drawn> drawing, shown;
    std::vector<View> views, shownViews;
    std::string panel, window;
    bool inNamedWindow = false;
    Vec2 offset{0, 0};  // of the scroll view being filled
    int view = -1;
    std::optional<Use> pending;
};

extern PerRun<Record> record;

// The picture that begins takes over what the one before drew as what is shown.
void beginPicture();

}  // namespace engine::gui
