/*
 * Goes through the reasons for a popup when the map comes up and requests those that are due. The
 * trophy is checked first, then rewards, tournaments, the update, the season, promotions and the
 * booster screen. The requests land in the map's queue, where the first one on an idle map runs at
 * once whatever its priority, so the order of the checks matters. A trophy popup can hand back
 * through CallOtherPopupCodeFromTrophy, which runs all but the first check again.
 */
#include "map/popup_checks.h"

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/version.h"
#include "events/daily/daily_reward_manager.h"
#include "events/gift/gift_event.h"
#include "events/offers.h"
#include "events/theme_sale.h"
#include "map/episode_screen_manager.h"
#include "map/gifts/gift_popups.h"
#include "map/level_entry.h"
#include "map/offer_hooks.h"
#include "map/popup_list.h"
#include "map/tournament_hooks.h"
#include "save/game_data_manager.h"
#include "screens/episode_level_data.h"
#include "services/promotions/more_games.h"
#include "services/prompts/update_prompt.h"
#include "tournaments/countdowns.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere {
namespace {

using enum PopupPriority;

// Present once the player has been warned of what losing the best trophy costs.
const IntPref TrophyLoassPopup{"TrophyLoassPopup"};
constexpr int bestTrophyStreak = 5;

// Set once the theme has been introduced to this version of the game.
IntPref updatedThemePref() {
    // Category and version are both part of the key, so a change of either starts a preference of
    // its own.
    return IntPref(fmt::format("AppUpdated_{}_{}", gameData().specialLevels.DefaultSpecialModecategory, appVersion()));
}

}  // namespace

REGISTER_COMPONENT(PopupChecks);

void PopupChecks::DoShowPopupOnEpisodeScreen() {
    touchGate().DisableTouchForDelay(1.5f);
    // Must precede the checks: while this flag is set, PopupList only collects entries and starts
    // none.
    map().isNormalFlowRunning = false;
    // Read and cleared in one step, so the offers that follow a level come up in one run and not
    // in the next.
    const bool afterLevel = std::exchange(controller().isCalledFromLevelCompleted, false);

    checkTrophy();
    checkAfterTrophy(afterLevel);
}

// Passes false, so the popups tied to a finished level are not requested a second time.
void PopupChecks::CallOtherPopupCodeFromTrophy() { checkAfterTrophy(false); }

void PopupChecks::checkAfterTrophy(bool afterLevel) {
    checkRewards();
    get<TournamentHooks>().showDueScreens();
    if (GameUpdateScreen::isDue()) request(GameUpdateScreen::templatePath, GameUpdate);
    checkSeasonalEvent(afterLevel);
    checkPromotions(afterLevel);
    checkBoostScreen();
    // Starts whatever is still waiting; it does nothing if the list is empty or running already.
    get<PopupList>().resume();
}

void PopupChecks::checkTrophy() {
    if (!TournamentManager::Instance().isActive(TournamentTypes::TrophyTournament)) return;
    const bool introduces = prefs::TrophyTournamentPopup.get() == 0 && trophyTimer().TrophyTime > 0;
    if (introduces) request(TournamentHooks::trophyPopup, Trophy);
    if (map().isEventLevel() || profile().LastUnlockedLevel <= Constants::TrophyTournamentMinlevel) return;

    TrophyTournamentManager& trophies = TrophyTournamentManager::Instance();
    // True when the status is exactly one above the stored count, such as 4 against 3, or when a
    // trophy was lost.
    if (trophies.GetTrophyStatus() == trophies.TrophyStatusCount + 1 || trophies.isLossTrophy) {
        trophies.isLossTrophy = false;
        trophies.isfromEpisodeScreen = true;
        // The introduction has already requested this same popup, but the flags above are needed
        // in both cases.
        if (!introduces) request(TournamentHooks::trophyPopup, Trophy);
    } else if (!TrophyLoassPopup.exists() && trophies.TrophyStatusCount == bestTrophyStreak) {
        trophies.isfromEpisodeScreen = true;
        // The mark is that the key exists, not its value, so storing 0 is enough to keep the
        // warning from returning.
        TrophyLoassPopup.set(0);
        request("Prefabs/Popups/Trophy_Loss", Trophy);
    }
}

void PopupChecks::checkRewards() {
    if (!isOrdinaryMap()) return;
    if (dailyReward().DailyRewardAvailable() && profile().LastUnlockedLevel >= DailyRewardManager::firstLevel)
        request(DailyRewardManager::screenTemplate, DailyRewards);
    // These three share a priority, so those that have to wait keep this order.
    if (giftEvent().doShowRewardScreen) request(giftPopups::winner, Gift);
    if (giftEvent().doShowStartScreen) request(giftPopups::start, Gift);
    if (giftEvent().doShowCloseScreen) request(giftPopups::over, Gift);
}

void PopupChecks::checkSeasonalEvent(bool afterLevel) {
    if (!levelWorld().IsSpecialModeEnabled) return;
    // Being at the unlock level is not enough: if it is 20, these two start at 21. The sale after
    // a level, below, does not depend on it.
    if (profile().LastUnlockedLevel > Constants::SpecialEventUnlockLevels) {
        if (!map().isEventLevel() && themePref("CurrentTheme{}").get() == 0 && isThemeSaleLeft())
            request("Prefabs/Popups/p_Sale_super", Sale);
        if (isOrdinaryMap() && updatedThemePref().get() == 0) request("Prefabs/Popups/p_Christmaspopup", Boost);
    }
    if (afterLevel && isOrdinaryMap() && isThemeSaleLeft() &&
        controller().TotalDisplaySaleCount > controller().displaySaleCount)
        get<OfferHooks>().displaySale();
}

void PopupChecks::checkPromotions(bool afterLevel) {
    if (!isOrdinaryMap()) return;
    const StartupOfferController& starter = StartupOfferController::Instance();
    if (starter.doShowOnEpisodeScreen && starter.isStartupOfferAvailable && starter.doShowPopup)
        request("Prefabs/Popups/StartupScreen", Sale);
    if (afterLevel && isInternetAvailable()) map().AddDetailsInPopupList(NewMoreGamesScreen::queueEntry());
}

void PopupChecks::checkBoostScreen() {
    if (!EpisodeData._callBoostScreen) return;
    const bool normal = map().track() == LevelTrack::Normal;
    const int level = normal ? session().levelName : currentLevel(map().track());
    // Past the last level there is nothing to open: with 500 levels, 501 ends here.
    if (normal && level > levelWorld().TOTAL_LEVELS) return;
    // The level is captured now, so later changes to the session do not alter it. LevelEntry still
    // checks lock and lives when the action runs.
    map().AddDetailsInPopupList({.name = "OpenBoostScreen", .priority = Boost, .action = [this, level] {
                                     get<LevelEntry>().OpenBoostScreen(level);
                                 }});
}

}  // namespace puffmere
