#include "board/powers/power_button.h"

#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "layout/layout.h"
#include "layout/orientation_detector.h"
#include "locale/locale_text.h"

namespace puffmere {

namespace {

// Lines its children 1 to 4 up, from left to right or from the top down. Child 0 is the button that the level hides.
class PowerContainer : public Layout {
    static constexpr float pitch = 88;
    static constexpr float middleSlot = 1.5f;

    void layOut() override {
        const Vec2 step = isLandscape() ? Vec2(0, -pitch) : Vec2(pitch, 0);
        const auto place = [&](int index, float slot) { object().child(index).setXY(step * (slot - middleSlot)); };
        place(3, 0);
        place(2, 1);
        place(1, 2);
        place(4, object().child(3).activeSelf() ? 3 : 0);
    }
};
REGISTER_COMPONENT(PowerContainer);

}  // namespace

REGISTER_COMPONENT(PowerButton);

void PowerButton::showLocked(int unlockLevel) {
    child("disableBG").show();
    get<LocaleText>("disableBG/Level_bg/unlock-leveltxt")
        .SetLocaleFormattedTextID("txt_level", "###", std::to_string(unlockLevel));
    child("count").hide();
    badge().hide();
}

void PowerButton::showStock(int stock, bool videoOffered) {
    child("disableBG").hide();
    child("count").setActive(stock > 0);
    get<Text>("count").setText(stock);
    badge().show();
    badge().get<Image>().setSprite(stock > 0 ? "count" : videoOffered ? "gameplay_power_video" : "add-power");
}

void PowerButton::announceVideo() {
    showStock(0, true);
    Object& splash = child("video_play_splash");
    splash.hide();
    splash.show();
}

void PowerButton::setIndicated(bool on) {
    child("power_indicate_particle").setActive(on);
    if (on) get<Animator>().play("indicate");
}

}  // namespace puffmere
