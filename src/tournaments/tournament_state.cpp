/*
 * Ends the trophy tournament in memory and in the preferences, and names the running events for
 * analytics. EndTrophyTournament clears the manager, the stored keys and the active list before it
 * raises OnTrophyTournamentEnded, so a listener finds the tournament already gone. The trophy
 * manager also calls it just before it starts a new tournament.
 */
#include "tournaments/tournament_state.h"

#include "core/preference_keys.h"
#include "events/gift/gift_event.h"
#include "services/analytics.h"
#include "services/messaging.h"
#include "tournaments/countdowns.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere {
namespace {

// TrophyLevelStatus and TrophyCompleteCount are not erased here, so they outlast the tournament.
void forgetTrophyTournament() {
    prefs::TrophyTournamentStarted.set(0);
    prefs::TrophyTournamentStartTime.erase();
    prefs::TrophyTournamentEndTime.erase();
    prefs::TrophyTournamentStartReward.erase();
    prefs::TrophyEventCompleteUnbiased.erase();
    prefs::TrophyTournamentPopup.erase();
    prefs::TrophyStatus.erase();
}

}  // namespace

void EndTrophyTournament() {
    analytics().SetUserProperty(UserProperty::EventPlayers, "Trophy");
    TrophyTournamentManager& trophy = TrophyTournamentManager::Instance();
    trophy.isTrophyRunning = false;
    trophy.TrophyStatusCount = 0;
    forgetTrophyTournament();
    std::erase(TournamentManager::Instance().CurrentActiveTournaments, TournamentTypes::TrophyTournament);
    OnTrophyTournamentEnded.raise();

    const int completed = prefs::TrophyCompleteCount.add();
    if (completed == 1) messaging().SubscribeTopics(Topics::Trophy_Event_1, Topics::NONE);
    if (completed == 3) messaging().SubscribeTopics(Topics::Trophy_Event_3, Topics::Trophy_Event_1);
}

// The parts come in a fixed order: "map" with the trophy and gift events running gives
// "map_trophy_gift". A time below 0 counts as not running.
std::string CurrentRunningTournaments(std::string prefix) {
    const bool trophyActive = TournamentManager::Instance().isActive(TournamentTypes::TrophyTournament);
    if (trophyActive && trophyTimer().TrophyTime > 0) prefix += "_trophy";
    if (tournamentTimer().TournamentRemainingTime > 0) prefix += "_blast";
    if (giftEvent().RemainingTime() > 0) prefix += "_gift";
    return prefix;
}

}  // namespace puffmere
