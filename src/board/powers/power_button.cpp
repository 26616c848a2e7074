#include "board/powers/power_button.h"

#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "layout/layout.h"
#include "layout/orientation_detector.h"
#include "locale/locale_text.h"

namespace puffmere {

namespace {

// Lines up the buttons that the level shows in their order among the bar's children, from left to right or from the
// top down, so that the order the level gives them is the order the player reads them in.
class PowerContainer : public Layout {
    static constexpr float pitch = 88;
    static constexpr int slots = 4;

    void layOut() override {
        const Vec2 step = isLandscape() ? Vec2(0, -pitch) : Vec2(pitch, 0);
        float slot = 0;
        for (const Ref<Object>& button : object().children()) {
            if (!button->activeSelf()) continue;
            button->setXY(step * (slot - (slots - 1) / 2.0f));
            ++slot;
        }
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
