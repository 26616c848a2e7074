// The map's standing buttons, and which of them each track shows.
#pragma once

#include "core/level_track.h"
#include "map/map_part.h"

namespace puffmere {

class EpisodeScreen_Buttons : public MapPart {
public:
    // Puts away the buttons that do not belong on the special or the event track, and brings them back.
    void DisableButtonForTheme(LevelTrack track);
    void EnableButtons();

    void disableRemoveAdsBtn();
    void OnSendLifeButtonPressed();

    // The bar has no button for these two at present.
    void OnMoreAppsButtonPressed(Object& button);
    void OnNextButtonPressed(Object& button);

protected:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override { restoreButtons(); }

private:
    void wireShopButton(std::string_view button, std::string_view origin);
    void restoreButtons();
    void layOut();
    void showMessagesButton();
    Routine showMessagesButtonWhenReady();
    void SetThemeEventButton();
    void OnChristmasClick();
    void OnPurchaseCompletedEvent(const std::string& sku, bool succeeded);

    std::vector<std::string> ButtonsToDisplay;
    // Each with whether it was shown before.
    std::map<std::string, bool> DisabledButtons;
};

}  // namespace puffmere
