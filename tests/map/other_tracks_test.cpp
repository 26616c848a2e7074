/*
 * Covers the maps that take the place of the campaign's: the special episode and the five-level
 * tournament run, along with the offer button beside the levels. Each track keeps its own records
 * and current level, so the tests win levels on one track and check that the map follows that
 * track. Tournament tests begin with enterRunOfFive, which starts the event from the regular map
 * and then switches to the event's own.
 */
#include "core/level_track.h"
#include "core/profile.h"
#include "events/offers.h"
#include "events/theme_sale.h"
#include "map/map_fixture.h"
#include "map/map_part.h"
#include "shop/screens/offer_screen.h"
#include "tournaments/countdowns.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/score_tournament.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

using enum LevelLook::State;
using testing::ElementsAre;

class OtherTracks : public MapTest {
protected:
    // Leaves the test on the event's map with touches allowed again. A failed ASSERT in here ends
    // only this helper, and the calling test carries on.
    static void enterRunOfFive() {
        definePopups({"Prefabs/Popups/LevelTournament_5_Boost", "Prefabs/Popups/LevelTournament_5_Complete",
                      "Prefabs/Popups/LevelTournament_Closed"});
        openMap(40);
        // As the cloud's one running row of the level tournaments starts it.
        LevelTournamentManager::Instance().StartLevelTournament({.Id = 0,
                                                                 .EventType = "Level_5",
                                                                 .StartDate = isoDateTimeText(utcNow() - 3600),
                                                                 .EndDate = isoDateTimeText(utcNow() + 3 * 3600),
                                                                 .Rewards = "Coin_50"});
        ASSERT_EQ(LevelTournamentManager::Instance().CurrentTournamentDetails.totalLevels, 5);
        EXPECT_TRUE(isShown("Level5Event-container/btn-offer/img-badge"));
        // Its start popup comes first; the player closes it.
        ASSERT_TRUE(popupComes("LevelTournament_5_Start"));
        pressBack();
        // Has to be set before the state manager runs, which then brings up the event's map
        // instead of the campaign's.
        TournamentManager::Instance().IsTournamentLevelRunning = true;
        map().runStateManager();
        waitForTouch();
    }
};

TEST_F(OtherTracks, TheSpecialEpisodeHasItsOwnMapButtonsAndGifts) {
    definePopups({"Prefabs/Popups/p_Christmaspopup"});
    levelWorld().IsSpecialModeEnabled = true;
    themePref("CurrentTheme{}").set(1);
    themePref("AppUpdated_{}_" PUFFMERE_VERSION).set(1);
    openMap(40);
    // Held so that leaving the special episode can be shown to bring back this very map and not a
    // new one.
    const Ref<EpisodeScrollManager> regular = scrollMap();
    session().levelName = 40;

    tapButton("btn-Christmas/btn-offer");
    EXPECT_THAT(windows().names(), ElementsAre("p_Christmaspopup"));
    pressBack();
    EXPECT_TRUE(isShown("EpisodeScreen-Content-1-SPL") && isShown("btn-SpecialExit") && !isShown("btn-Christmas"));
    EXPECT_TRUE(isShown("Level-10/btnGiftReward"));
    tapButton("Level-1");
    EXPECT_EQ(session().CurrentSpecialLevelNo, 1);
    // The special level is counted apart, so the campaign's level stays at 40.
    EXPECT_EQ(session().levelName, 40);
    pressBack();

    // Nine wins make level 10 the next one, which is where the first gift waits.
    for (int level = 1; level < 10; ++level) win(LevelTrack::Special, level, 3);
    map().runStateManager();
    ASSERT_TRUE(popupComes("p_ChristmasRewardNew"));
    pressBack();
    // A second run with the same records must not give the gift again. The present has moved on to
    // level 20.
    map().runStateManager();
    waitForTouch();
    EXPECT_TRUE(windows().empty());
    EXPECT_TRUE(!isShown("Level-10/btnGiftReward") && isShown("Level-20/btnGiftReward"));

    tapButton("btn-SpecialExit/btn-offer");
    EXPECT_EQ(map().scrollMap(), regular);
    EXPECT_TRUE(isShown("btn-Christmas") && isShown("btn-Sale") && !isShown("btn-SpecialExit"));
}

TEST_F(OtherTracks, ALostRunWalksBackToItsFirstLevelAndOpensIt) {
    enterRunOfFive();
    // The run was lost at level 4, so the frame first stands there with level 3 still passed. By
    // the time the booster screen opens it is back on 1, level 3 is locked, one retry is counted
    // and the request is cleared.
    comeBack([] { map().ResetEventProgress = 4; });
    runFor(1);
    EXPECT_TRUE(frameIsOn(4));
    EXPECT_EQ(lookOf(3).state, Passed);
    ASSERT_TRUE(popupComes("LevelTournament_5_Boost"));
    EXPECT_TRUE(frameIsOn(1));
    EXPECT_EQ(lookOf(1).state, Current);
    EXPECT_EQ(lookOf(3).state, Locked);
    EXPECT_EQ(IntPref("TournamentRetries").get(), 1);
    EXPECT_EQ(map().ResetEventProgress, 0);
}

TEST_F(OtherTracks, OnlyTheRunsCurrentLevelOpensAndItsTimeCanRunOut) {
    enterRunOfFive();
    comeBack([] {
        win(LevelTrack::Event, 1, 1);
        // With progress at 2, level 1 is already won and stays shut, while level 2 opens.
        LevelTournamentManager::Instance().CurrentLevelProgress = 2;
    });
    tapButton("Level-1");
    EXPECT_TRUE(windows().empty());
    tapButton("Level-2");
    EXPECT_THAT(windows().names(), ElementsAre("LevelTournament_5_Boost"));
    pressBack();

    // The event's end passes while the player looks at its map.
    drive(fmt::format("clock {}", 3 * 3600));
    // The run was started with three hours left, and the clock has moved on by as much.
    ASSERT_TRUE(popupComes("LevelTournament_Closed"));
    pressBack();
    tapButton("btn-previous");
    EXPECT_TRUE(isShown("Level-40") && !isShown("Level5Event-container"));
}

TEST_F(OtherTracks, AFinishedRunBanksItsScoresOnceAndOpensNoBoosterScreen) {
    enterRunOfFive();
    blastTournament().isTournamentStarted = true;
    tournamentTimer().TournamentRemainingTime = 3600;
    // One count for each of the five levels. Their sum, 1 + 2 + 3 + 4 + 5 = 15, is what the blast
    // tournament gains.
    prefs::Level5EventBlastCount.set("1-2-3-4-5");
    // The second visit stages the same finished run again, and the total has to stay at 15 instead
    // of growing to 30.
    for (int visit = 0; visit < 2; ++visit) {
        comeBack([] {
            for (int level = 1; level <= 5; ++level) win(LevelTrack::Event, level, 1);
            EpisodeData._unlockLevel = EpisodeData._callBoostScreen = true;
        });
        ASSERT_TRUE(popupComes("LevelTournament_5_Complete"));
        pressBack();
        runFor(2);
        // No booster screen follows although its flag was raised, as a finished run has no next
        // level to open.
        EXPECT_TRUE(windows().empty());
        EXPECT_EQ(blastTournament().TournamentTotalScore, 15);
    }
}

TEST_F(OtherTracks, AnOfferAnnouncesItselfUpToItsLimitButItsButtonAlwaysOpensIt) {
    openMap(40);
    EXPECT_FALSE(isShown("OfferContainer"));
    OfferController& offer = OfferController::Instance();
    offer.isOfferAvailable = true;
    offer.MaxOfferPopupShowCount = offer.MaxOfferPurchaseCount = 1;
    OfferController::OnOfferStarted.raise();
    // This popup came by itself, so it isn't marked as clicked. The one opened from the button
    // below is.
    EXPECT_FALSE(windows().PeekWindow()->get<OfferScreen>().isPopupClicked);
    pressBack();

    // The count now equals the limit of 1, so a further start of the offer opens nothing, but the
    // button pays no heed to the limit.
    offer.CurrentOfferShowCount = 1;
    OfferController::OnOfferStarted.raise();
    EXPECT_TRUE(windows().empty());
    tapButton("OfferContainer/btn-offer");
    EXPECT_TRUE(windows().PeekWindow()->get<OfferScreen>().isPopupClicked);

    OfferController::OnOfferCompleted.raise();
    EXPECT_FALSE(isShown("OfferContainer"));
}

}  // namespace
}  // namespace puffmere
