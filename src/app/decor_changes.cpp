// The running theme's ornaments on the lower corners of a popup's box.
#include "core/constants.h"
#include "core/level_track.h"
#include "core/objects.h"
#include "save/game_data_manager.h"

namespace puffmere {
namespace {

// On an object with the images "left_Side" and "right_side".
class decor_changes : public Component {
    void onCreate() override {
        const Ref<Object> left = object().find("left_Side");
        const Ref<Object> right = object().find("right_side");
        if (!left || !right) return;
        left->setActive(levelWorld().IsSpecialModeEnabled);
        right->setActive(levelWorld().IsSpecialModeEnabled);
        if (!levelWorld().IsSpecialModeEnabled) return;
        if (gameData().specialLevels.DefaultSpecialModecategory.find("Valentine") == std::string::npos) return;

        ResetRectTransform(this);
        fitIntoCorner(*left, {0, 0}, {102, 79}, {26, 18});
        fitIntoCorner(*right, {1, 0}, {171, 133}, {-9, -5});
    }

    static void fitIntoCorner(Object& ornament, Vec2 corner, Vec2 size, Vec2 position) {
        ornament.anchorMin = ornament.anchorMax = ornament.pivot = corner;
        ornament.size = size;
        ornament.setXY(position);
    }
};
REGISTER_COMPONENT(decor_changes);

}  // namespace
}  // namespace puffmere
