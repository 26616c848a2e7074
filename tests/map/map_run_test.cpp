/*
 * Plays the map as a player does, with taps, the back key and returns from a level, and checks
 * which popup or screen comes up and where the player's frame stands. A return is staged while the
 * map is away, since the map acts on the records, the session and the EpisodeData flags once it is
 * shown again. The queue tests hand their requests straight to the map and read the order in which
 * the popups open.
 */
#include "core/game_controller.h"
#include "core/lives.h"
#include "core/profile.h"
#include "core/wallet.h"
#include "engine/audio/audio.h"
#include "events/gift/gift_event.h"
#include "map/map_fixture.h"
#include "map/popup_list.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using MapRun = MapTest;

TEST_F(MapRun, AButtonOpensItsBoosterScreenOnlyForAnUnlockedLevelAndALife) {
    definePopups({"Prefabs/Popups/p_NoLifeLeft", "Prefabs/Popups/p_NoLifeLeft_ad"});
    openMap(8);
    // Progress stands at level 8, so 9 is the first locked button.
    tapButton("Level-9");
    EXPECT_TRUE(windows().empty());

    tapButton("Level-7");
    EXPECT_THAT(windows().names(), ElementsAre(booster));
    EXPECT_EQ(session().LevelNo, 7);
    EXPECT_EQ(session().levelName, 7);
    // Opening the booster screen costs no life yet.
    EXPECT_EQ(lives().Energy(), Lives::Full_Energy);
    pressBack();

    lives().setEnergy(0);
    tapButton("Level-8");
    EXPECT_THAT(windows().names(), ElementsAre(testing::StartsWith("p_NoLifeLeft")));
    pressBack();

    // The test leaves the energy at the 0 set above, so it is the infinite life that has to open
    // the screen.
    lives().SetInfiteLife(3600);
    tapButton("Level-8");
    EXPECT_THAT(windows().names(), ElementsAre(booster));
}

TEST_F(MapRun, AWinFliesTheFrameIntoTheNextEpisodeAndThenOpensThatLevel) {
    openMap(15);
    // Throws away the sounds started so far, so that the later check sees only those of the
    // return.
    audio::takeStarted();
    comeBackFromWin(15, 2);
    // The frame still rests on 15 after 1.4 seconds. One second later it is near neither button,
    // and touches are refused while it flies.
    runFor(1.4f);
    EXPECT_TRUE(frameIsOn(15));
    runFor(1);
    EXPECT_FALSE(frameIsOn(15) || frameIsOn(16));
    EXPECT_FALSE(touchGate().isTouchAvailable());

    ASSERT_TRUE(popupComes(booster));
    EXPECT_TRUE(frameIsOn(16));
    EXPECT_EQ(session().LevelNo, 16);
    EXPECT_TRUE(isShown("Level-15/star/2") && !isShown("Level-15/star/3"));
    EXPECT_THAT(audio::takeStarted(), testing::IsSupersetOf({"LevelUnlockSound", "star-1", "star-2"}));
    // The map has to use up both flags that comeBackFromWin raised.
    EXPECT_FALSE(EpisodeData._unlockLevel || EpisodeData._callBoostScreen);
}

TEST_F(MapRun, TheVeryFirstRunCelebratesTheLevelThatWasWonBeforeIt) {
    definePopups({LoadingBoost::templatePath});
    bootGame();
    // The win is recorded before the map first appears. This test goes round openMap, which would
    // enter by the play button with no win to celebrate.
    win(LevelTrack::Normal, 1, 3);
    session().levelName = session().LevelNo = 2;
    controller().isCalledFromLevelCompletedNext = true;
    screens().SpawnUIScreen(screenNames::map);
    screens().PushScreen(screenNames::map);
    runFor(1);
    EXPECT_TRUE(frameIsOn(1));
    ASSERT_TRUE(popupComes(booster));
    EXPECT_TRUE(frameIsOn(2));
}

TEST_F(MapRun, ThePresentWaitsOnLevelFourAndPaysOnceBeforeTheBoosterScreen) {
    openMap(3);
    EXPECT_TRUE(isShown("Level-4/FreeGiftBox"));
    const int coins = wallet().coins();
    comeBackFromWin(3, 1);
    ASSERT_TRUE(popupComes("FreeGiftRewardPopup"));
    runFor(4.5f);
    tapButton("btn-ok");
    ASSERT_TRUE(popupComes(booster));
    pressBack();

    // A second return with nothing staged shows that the present is gone for good: no popup, no
    // box, and exactly 20 coins more than at the start.
    comeBack([] {});
    waitForTouch();
    EXPECT_TRUE(windows().empty());
    EXPECT_FALSE(isShown("FreeGiftBox"));
    EXPECT_EQ(wallet().coins(), coins + 20);
}

TEST_F(MapRun, GiftEventBoxesDropAfterTheStartPopupAndTheQueueGoesOn) {
    openMap(10);
    IntPref("BoostIntroGiven").set(11);
    comeBack([] {
        giftEvent().startLocalEvent();
        win(LevelTrack::Normal, 10, 1);
        session().levelName = 11;
        // Only the booster screen is made due here, without an unlock, so no flight of the frame
        // is asked for.
        EpisodeData._callBoostScreen = true;
    });
    ASSERT_TRUE(popupComes("LevelGiftEventStart"));
    EXPECT_FALSE(isShown("LevelGiftBox_Wood-11"));
    pressBack();
    ASSERT_TRUE(popupComes(booster));
    // The number in a box's name is one below the level whose button carries it: Wood-11 hangs on
    // Level-12, and Silver-19 on Level-20.
    EXPECT_TRUE(isShown("Level-12/LevelGiftBox_Wood-11"));
    pressBack();

    // They outlast a scroll far away, and a level that the map lacks gets none.
    comeBack([] { giftEvent().lstLevelGiftDetails.back().Level = 4340; });
    waitForTouch();
    // Goes far off and back, so the box on level 20 has to survive its button leaving the view.
    scrollMap().MoveEpisodeToLevel1(900);
    scrollMap().MoveEpisodeToLevel1(20);
    EXPECT_TRUE(isShown("Level-20/LevelGiftBox_Silver-19"));
    EXPECT_FALSE(isShown("LevelGiftBox_Gold-4340"));
}

TEST_F(MapRun, TheRefillHeartOnlyAnnouncesLivesThatWereCreditedAlready) {
    openMap(8);
    int announced = 0;
    // Subscribed before setEnergy, and still 0 after 1.8 seconds, so setting the energy is no
    // announcement in itself. The one that follows comes from the heart, and the energy stays at
    // 1.
    lives().OnEnergyUpdated.subscribe(forever(), [&] { ++announced; });
    lives().setEnergy(1);
    map().isFromWatchVideo = true;
    map().addThreeMoves();
    runFor(1.8f);
    EXPECT_EQ(announced, 0);
    waitForTouch();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(lives().Energy(), 1);
    EXPECT_FALSE(isShown("plus-one_life"));
}

TEST_F(MapRun, TheBackKeyClosesTheMenuBeforeItLeavesAndHomeDoesBoth) {
    openMap(8);
    tapButton("btn-slider");
    tapButton("btn-music");
    EXPECT_FALSE(sounds().isMusicEnabled());
    // The first back key only shuts the menu and leaves the map on top, whereas the home button
    // further down leaves from the open menu in one tap.
    pressBack();
    EXPECT_FALSE(isShown("SliderObject"));
    EXPECT_EQ(screens().PeekScreenName(), screenNames::map);

    tapButton("btn-slider");
    tapButton("btn-settings");
    EXPECT_THAT(windows().names(), ElementsAre("Settings"));
    pressBack();

    tapButton("btn-slider");
    tapButton("btn-home");
    EXPECT_EQ(screens().PeekScreenName(), screenNames::title);
}

TEST_F(MapRun, TheMenuTakesATapOnACaptionAsOneOnItsButton) {
    openMap(8);
    tapButton("btn-slider");
    tapButton("Row-music/Caption");
    EXPECT_FALSE(sounds().isMusicEnabled());
    tapButton("Row-language/Caption");
    EXPECT_THAT(windows().names(), ElementsAre("SelectLanguage"));
}

// Bare popups whose names differ in their last letter, so that a run of them can be read as a
// short string such as "DABC".
class MapQueue : public MapTest {
protected:
    void SetUp() override {
        definePopups({"Queue/p_A", "Queue/p_B", "Queue/p_C", "Queue/p_D"});
        openMap(8);
    }
    static void request(std::string name, PopupPriority priority) {
        map().AddDetailsInPopupList({"Queue/p_" + name, priority});
    }
    // Closes popup after popup.
    static std::string shownInTurn() {
        std::string order;
        // Each turn waits a second for the queue to open its next popup, and the loop ends when a
        // second passes with none. One window at a time is part of the check.
        for (runFor(1); !windows().empty(); runFor(1)) {
            EXPECT_EQ(windows().names().size(), 1u);
            order += windows().PeekWindowName().back();
            pressBack();
        }
        return order;
    }
};

using enum PopupPriority;

TEST_F(MapQueue, TheFirstRequestShowsAtOnceAndTheRestByPriorityThenArrival) {
    // D opens at once because nothing else is up, though Boost ranks last here. A then overtakes
    // the sales by its priority, B precedes C by arrival, and the second B is dropped as a repeat.
    request("D", Boost);
    EXPECT_EQ(windows().PeekWindowName(), "p_D");
    request("B", Sale);
    request("C", Sale);
    request("B", Sale);
    request("A", Gift);
    EXPECT_EQ(shownInTurn(), "DABC");

    // Once shown, a name may be requested again.
    request("B", Sale);
    EXPECT_EQ(shownInTurn(), "B");
}

TEST_F(MapQueue, AnEntryThatOpensNothingDoesNotHoldUpTheRest) {
    request("A", Gift);
    // With p_B already standing in the scene, the request for it opens no window, and neither does
    // the empty action. The queue has to step over both to reach C.
    instantiate("Queue/p_B");
    request("B", Gift);
    map().AddDetailsInPopupList({.name = "Nothing", .priority = Gift, .action = [] {}});
    request("C", Sale);
    EXPECT_EQ(shownInTurn(), "AC");
}

TEST_F(MapQueue, RequestsMadeDuringARunWaitForItsEnd) {
    // During a run even the first request waits, so A goes ahead of B by priority, unlike in an
    // idle queue.
    map().runStateManager();
    request("B", Sale);
    request("A", Gift);
    EXPECT_TRUE(windows().empty());
    waitForTouch();
    EXPECT_EQ(shownInTurn(), "AB");
}

TEST_F(MapQueue, TheSpecialEpisodeDropsWhatDoesNotBelongThereAndGoesOn) {
    // Trophy and Sale are dropped in the special episode, while GameUpdate, DailyRewards and,
    // later, Boost still open.
    map().ChristmasThemeStart();
    waitForTouch();
    request("A", GameUpdate);
    request("B", Trophy);
    request("C", DailyRewards);
    request("D", Sale);
    EXPECT_EQ(shownInTurn(), "AC");
    request("A", Boost);
    EXPECT_EQ(windows().PeekWindowName(), "p_A");
}

}  // namespace
}  // namespace puffmere
