/*
 * Follows a trophy tournament from running to ended through shared state: the active list, the
 * timers, the stored streak and the push topics. The steps build on each other, so their order
 * matters.
 */
#include "tournaments/tournament_state.h"

#include "core/preference_keys.h"
#include "platform/local_push_client.h"
#include "services/messaging.h"
#include "tournaments/countdowns.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

TEST(TournamentState, AnEndedTrophyTournamentIsNoLongerRunning) {
    TournamentManager::Instance().CurrentActiveTournaments = {TournamentTypes::TrophyTournament};
    trophyTimer().TrophyTime = tournamentTimer().TournamentRemainingTime = 60;
    prefs::TrophyStatus.set("2_40");
    EXPECT_EQ(CurrentRunningTournaments("rescue"), "rescue_trophy_blast");

    EndTrophyTournament();
    EXPECT_EQ(CurrentRunningTournaments("rescue"), "rescue_blast");
    EXPECT_FALSE(prefs::TrophyStatus.exists());

    messaging().OnFirebaseInitialized();
    EndTrophyTournament();
    // The whole topic list is compared, so the next end must replace Trophy_Event_1 rather than
    // add to it, while "default" stays.
    EXPECT_THAT(PushPort::local().topics, testing::ElementsAre("Trophy_Event_1", "default"));
    EndTrophyTournament();
    EXPECT_THAT(PushPort::local().topics, testing::ElementsAre("Trophy_Event_3", "default"));
}

}  // namespace
}  // namespace puffmere
