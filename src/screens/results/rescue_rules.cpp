/*
 * Picks the goals that a rescue offer shows, takes or books the payment, and puts the open level
 * back into play. Payment comes before resumption: payForRescue() sets its price by
 * session().isRescueUsed, which resumeRescuedLevel() then raises. Both ways of paying share the
 * report of the level, which is skipped on the event track.
 */
#include "screens/results/rescue_rules.h"

#include "board/flow/game_play_controller.h"
#include "board/flow/level_services.h"
#include "board/hazards/boss.h"
#include "board/input/level_result.h"
#include "board/matching/hint.h"
#include "board/objectives/moves.h"
#include "board/outcome.h"
#include "board/powers/power_bar.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/wallet.h"
#include "save/game_data_manager.h"
#include "services/analytics.h"
#include "tournaments/level/event_run.h"
#include "tournaments/tournament_state.h"

namespace puffmere {
namespace {

const IntPref RescueUsingGems{"RescueUsingGems"};

constexpr int mostPiecesToTempt = 5;
// A player who has paid for more than this is a regular.
constexpr int occasionalRescues = 2;

bool onEventTrack() { return currentLevelTrack() == LevelTrack::Event; }

// A tournament's level n is not the map's level n: its rescues are reported as the tournament's.
void reportRescueOfLevel() {
    if (!onEventTrack()) analytics().Rescue_Used(session().LevelNo);
}

}  // namespace

// Goals already met are skipped, and the limit applies to the sum of the rest. With 3 and 2 left
// the sum is 5 and both are returned; with 3 and 3 it is 6 and the list comes back empty.
std::vector<objectiveStatus> nearlyMetObjectives(std::span<const objectiveStatus> objectives) {
    std::vector<objectiveStatus> open;
    std::int64_t left = 0;
    for (const objectiveStatus& objective : objectives) {
        if (objective.objStatus) continue;
        open.push_back(objective);
        left += objective.objCounter;
    }
    if (left > mostPiecesToTempt) open.clear();
    return open;
}

std::string rescueReportName() {
    return onEventTrack() ? event_run::rescueReport() : CurrentRunningTournaments("rescue");
}

bool payForRescue() {
    const int coinsToRescue = rescuePrice(session().isRescueUsed);
    // Nothing is counted or reported until the coins are taken.
    if (!wallet().spend(coinsToRescue)) return false;
    reportRescueOfLevel();
    if (RescueUsingGems.add() > occasionalRescues) analytics().SetUserProperty(UserProperty::RescueUser, ">2");
    analytics().LogVirtualCurrencySpent(VirtualCurrency::Coin, rescueReportName(), coinsToRescue);
    return true;
}

void noteVideoRescue() {
    levelServices().setOtherVideoWatch();
    outcome().doShowRescueVideo = true;
    reportRescueOfLevel();
    gameData().statistics.UpdateFreeRescueInLevel();
}

void resumeRescuedLevel(int amount, bool showGift) {
    // Counts coin and video rescues alike, so a video also lifts the next coin price: 12 at first,
    // 15 after one rescue, 30 after six or more.
    ++session().isRescueUsed;
    outcome().continueLevel();
    powerBar().StartHighlightingPower();
    moves().start(moves().MoveIncrease(amount, showGift));
    boss().resetJoker();
    moves().startTimer();
    hint().StartHint();
}

void giveUpLevel() { gamePlayController().OnLevelFailed(levelResult().failure()); }

}  // namespace puffmere
