// Lays out the title's square picture, with the logo, the buttons and the girl that stand beside it in the tree (the
// buttons inside the part that keeps clear of a banner).
#include "engine/render/screen.h"
#include "layout/layout.h"
#include "save/game_data_manager.h"

namespace puffmere {
namespace {

constexpr Vec2 bottomMiddle{0.5f, 0};
constexpr Vec2 topMiddle{0.5f, 1};
constexpr float landscapeReference = 1024;

void place(Object& object, Vec2 anchor, Vec2 position) {
    object.anchorMin = object.anchorMax = anchor;
    object.setXY(position);
}

bool isChristmas() {
    return gameData().specialLevels.DefaultSpecialModecategory.find("Christmas") != std::string::npos;
}

class UIBackground_Canvas : public Layout {
    void layOut() override {
        object().pivot = bottomMiddle;
        const Vec2 room = object().parent()->rect().size();
        if (isLandscape())
            layOutLandscape(room);
        else
            layOutPortrait(room);
    }

    // The whole height shows, and the sides are cut off.
    void layOutPortrait(Vec2 room) {
        place(object(), bottomMiddle, {0, 0});
        object().size = Vec2(room.y);
        place(sibling("Logo"), topMiddle, {0, isChristmas() ? -430 : -150});
        sibling("AboveBanner/Buttons").setXY({0, 180});
        if (isChristmas()) {
            sibling("Girl").pivot = {1, 1};
            place(sibling("Girl"), {1, 1}, {50, 40});
        }
    }

    // The whole width shows, and a band around the horizon.
    void layOutLandscape(Vec2 room) {
        object().anchorMin = {0, 0};
        object().anchorMax = {1, 0};
        object().size = {0, std::trunc(Screen::aspect() * landscapeReference)};
        object().setXY({0, -(room.x - room.y) / 2});
        if (isChristmas()) {
            place(sibling("Logo"), topMiddle, {0, -320});
            sibling("AboveBanner/Buttons").setXY({0, 85});
        } else {
            place(sibling("Logo"), bottomMiddle, {0, 630});
        }
    }

    Object& sibling(std::string_view name) const { return object().parent()->child(name); }
};
REGISTER_COMPONENT(UIBackground_Canvas);

}  // namespace
}  // namespace puffmere
