/*
 * Decides whether the update popup is due, fills it from the saved update settings and opens the
 * store page on a press. The forced state is read once at creation and then governs the close
 * button, the back key and what follows a press.
 */
#include "services/prompts/update_prompt.h"

#include "core/market.h"
#include "core/messages.h"
#include "locale/locale_manager.h"
#include "platform/device.h"
#include "save/game_data_manager.h"
#include "services/analytics.h"
#include "services/game_update.h"
#include "services/remote_config.h"

namespace puffmere {

REGISTER_COMPONENT(GameUpdateScreen);

bool GameUpdateScreen::isDue() {
    return gameData().doShowUpdateScreen && device().isReachable() && remoteConfig().isServiceReady;
}

void GameUpdateScreen::onCreate() {
    analytics().LogScreenName(ScreenName::game_update);
    // Cleared on showing, so isDue() is false until the flag is set again.
    gameData().doShowUpdateScreen = false;
    isForceUpdate = gameData().DoAllowForceFullyUpdate;

    setShown("btn-close-update", !isForceUpdate);
    closeOn("btn-close-update");
    onPress("btn-update", [this] { OnButtonClick(); });

    const int coins = gameData().DoAllowForceFullyUpdateCoins;
    // Without coins the template's own message stays.
    if (coins < 1) return;
    setString("main_message", GetLocaleString("txt_update_new") + " " + GetLocaleString("txtUpdateRewards"));
    setShown("btn-update/Coin", true);
    setString("cointext", groupDigits(coins));
}

void GameUpdateScreen::OnButtonClick() {
    if (isForceUpdate || gameData().DoAllowForceFullyUpdateCoins > 0) noteUpdatePressed();
    afterReal(GameController::Invokedelay, [this] {
        openPage(market().REVIEWURL);
        // A forced popup stays open behind the store page.
        if (!isForceUpdate) close();
    });
}

}  // namespace puffmere
