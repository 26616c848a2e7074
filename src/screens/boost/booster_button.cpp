/*
 * Sets a booster button's parts from its loadout row and plays the feedback for a tap. No row
 * means locked, which shows the unlock level; otherwise a picked button shows its check, and an
 * unpicked one either its stock or its price.
 */
#include "screens/boost/booster_button.h"

#include "core/press.h"
#include "engine/audio/audio.h"
#include "locale/locale_text.h"

namespace puffmere {

std::string boosterButtonName(GameRewardType booster) { return fmt::format("Power_{}", powerInfo(booster).id()); }

void showBooster(const Object& button, const BoosterInfo& booster, const powerDetails* row) {
    const bool picked = row && row->isSelected;
    const bool unpicked = row && !row->isSelected;
    button.child("disable").setActive(!row);
    button.child("Check").setActive(picked);
    button.child("boost_selected").setActive(picked);
    // Decided by the stock from before any picking, so a booster being bought never passes for one
    // in stock.
    button.child("Count").setActive(unpicked && row->originalCount > 0);
    button.child("Coins").setActive(unpicked && row->originalCount == 0);
    if (row) {
        button.get<Text>("Count/Count").setText(std::to_string(row->powerCount));
        button.get<Text>("Coins/Text").setText(std::to_string(row->powerValue));
    } else {
        button.get<LocaleText>("disable/Level_bg/unlock-txt")
            .SetLocaleFormattedTextID("txt_level", placeholder, std::to_string(booster.unlockLevel));
    }
}

void playBoosterTap(Object& button, bool picking) {
    if (!picking) return AddButtonTouchEffect(button);
    audio::play("powerTap");
    Object& effect = button.child("boost_click");
    // Hiding it first lets a quick second tap start the effect afresh.
    effect.hide();
    effect.show();
}

}  // namespace puffmere
