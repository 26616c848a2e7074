#include "tournaments/trophy_tournament_manager.h"

#include "core/date_time.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/window_stack.h"
#include "engine/core/paths.h"
#include "engine/render/image.h"
#include "engine/storage/safe_file.h"
#include "save/event_clock.h"
#include "save/ip_address_manager.h"
#include "support/game.h"
#include "tournaments/countdowns.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/trophy/trophy_streak.h"

namespace puffmere {
namespace {

constexpr std::string_view threeTrophies = "Movesplus_1;Movesplus_1,Bombstripe_1;Movesplus_2,Bombstripe_1,Pluspower_1";

class TrophyTournamentLife : public testing::Test {
protected:
    void SetUp() override {
        bootGame();
        drive("progress 31");
        IpAddressManager::Instance().gameUserType = GameUser::Live;
        TrophyTournamentManager::TrophyTournamentStartStopEvent.subscribe(
            &watcher, [this](bool started) { events.push_back(started); });
    }

    static TrophyTournamentDetails row(double hoursLeft, std::string rewards = std::string(threeTrophies)) {
        return {.Id = 3,
                .StartDate = isoDateTimeText(utcNow() - 3600),
                .EndDate = isoDateTimeText(utcNow() + static_cast<UnixTime>(hoursLeft * 3600)),
                .Rewards = std::move(rewards)};
    }

    const Tracked watcher;
    std::vector<bool> events;
};

TEST_F(TrophyTournamentLife, ARowWithThreeTrophiesAndTimeEnoughStarts) {
    TrophyTournamentManager& trophies = trophyTournament();
    trophies.StartTropyTournament(row(1.98));
    EXPECT_FALSE(trophies.isTrophyRunning);
    trophies.StartTropyTournament(row(2.01));
    EXPECT_TRUE(trophies.isTrophyRunning);
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_EQ(prefs::TrophyTournamentStarted.get(), 1);
    EXPECT_TRUE(TournamentManager::Instance().isActive(TournamentTypes::TrophyTournament));
    ASSERT_EQ(trophies.CurrentTournamentDetails.reward.size(), 3U);
    EXPECT_EQ(trophies.CurrentTournamentDetails.reward[2].size(), 3U);
    EXPECT_NEAR(trophyTimer().TrophyTime, 2.01 * 3600, 2);

    // Testers may join until the last second.
    IpAddressManager::Instance().gameUserType = GameUser::Local;
    trophies.StartTropyTournament(row(0.5));
    EXPECT_TRUE(trophies.isTrophyRunning);
}

TEST_F(TrophyTournamentLife, AGarbledRowEndsNothingAndStartsNothing) {
    TrophyTournamentManager& trophies = trophyTournament();
    trophies.StartTropyTournament(row(10));
    prefs::TrophyStatus.set("2_40");
    const int ended = prefs::TrophyCompleteCount.get();
    for (const std::string rewards : {"Movesplus_1;Movesplus_1", "Movesplus_1;Movesplus_0;Movesplus_1",
                                      "Movesplus_1;Gems_1;Movesplus_1", "Movesplus_1;;Movesplus_1"}) {
        trophies.StartTropyTournament(row(10, rewards));
        EXPECT_TRUE(trophies.isTrophyRunning) << rewards;
    }
    TrophyTournamentDetails noDate = row(10);
    noDate.EndDate = "tomorrow";
    trophies.StartTropyTournament(noDate);
    EXPECT_EQ(prefs::TrophyStatus.get(), "2_40");
    EXPECT_EQ(prefs::TrophyCompleteCount.get(), ended);
}

TEST_F(TrophyTournamentLife, ARestoreRunsAtMostFourDaysAndTheEndForgetsTheStreak) {
    TrophyTournamentManager& trophies = trophyTournament();
    trophies.StartTropyTournament(row(100));
    trophies.InitTrophyTournament();
    EXPECT_NEAR(trophies.RemainingTime(), 96 * 3600, 2);
    prefs::TrophyStatus.set("3_40");
    EXPECT_EQ(trophies.GetTrophyStatus(), 3);
    EXPECT_EQ(trophies.GetCurrentTrophyNO(true), 2);

    drive(fmt::format("clock {}\nwait 1.1", 96 * 3600));
    EXPECT_FALSE(trophies.isTrophyRunning);
    EXPECT_EQ(trophyTimer().TrophyTime, 0);
    EXPECT_EQ(prefs::TrophyTournamentStarted.get(), 0);
    EXPECT_FALSE(prefs::TrophyStatus.exists());
    EXPECT_EQ(events.back(), false);
    EXPECT_FALSE(TournamentManager::Instance().isActive(TournamentTypes::TrophyTournament));
}

// Each start counts as a trophy tournament completed, and a loss before the player has been shown a count keeps the
// streak; once a count has been shown, a loss of a new level ends it.
TEST_F(TrophyTournamentLife, AStartCountsAsCompletedAndALossBeforeAnyCountKeepsTheStreak) {
    TrophyTournamentManager& trophies = trophyTournament();
    const int completed = prefs::TrophyCompleteCount.get();
    trophies.StartTropyTournament(row(10));
    EXPECT_EQ(prefs::TrophyCompleteCount.get(), completed + 1);

    prefs::TrophyStatus.set("2_31");
    trophies.TrophyStatusCount = 0;
    ResetTrophyLevelSatus(32);
    EXPECT_EQ(prefs::TrophyStatus.get(), "2_31");
    trophies.TrophyStatusCount = 2;
    ResetTrophyLevelSatus(32);
    EXPECT_FALSE(prefs::TrophyStatus.exists());
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// The newest level's own document with plenty of moves, which the bot always wins.
std::string easyDocument(const TemporaryFolder& folder, int level) {
    const std::string name = fmt::format("Level-{}.xml", level);
    std::string text = *readFile(contentFolder() / "packs/levels" / name);
    const size_t start = text.find("<NoOfMoves>") + 11;
    text.replace(start, text.find('<', start) - start, "80");
    EXPECT_TRUE(replaceFile(folder.path() / name, text));
    return (folder.path() / name).string();
}

TEST(TrophyTournamentScreens, AWinFillsTheBarToBronzeAndALossEmptiesIt) {
    bootGame();
    drive("progress 40\ntutorials off\ntournament trophy\npopup TrophyTournament\nwait 2.5\nclose");
    EXPECT_EQ(prefs::TrophyTournamentPopup.get(), 1) << "the streak counts once the player has seen the popup";

    const TemporaryFolder folder;
    drive("level 40 " + easyDocument(folder, 40) + "\nsettle\nautoplay\nsettle");
    EXPECT_EQ(prefs::TrophyStatus.get(), "1_40");
    drive("close\npopup TrophyTournament");
    ASSERT_TRUE(runUntil([] { return isShown("Trophy_Reward"); }, 10)) << "the first win reaches bronze";
    EXPECT_TRUE(isShown("Trophy_Reward/PopupBox/background/trophyRoot/1"));
    EXPECT_EQ(trophyTournament().TrophyStatusCount, 1);
    ASSERT_TRUE(trophyTournament().heldTrophyRewards());
    ASSERT_EQ(trophyTournament().heldTrophyRewards()->size(), 1U);
    // Its one booster flies out of the trophy to the one place of a row of one.
    drive("wait 2.5");
    const Ref<Object> booster = Object::findActive("powerRoot/power1Obj");
    ASSERT_TRUE(booster);
    EXPECT_LT(
        glm::distance(Vec2(booster->worldPosition()), Vec2(Object::findActive("powerRoot/1/power1")->worldPosition())),
        0.01f);
    EXPECT_TRUE(isShown("trophyRoot/1/bucket/crown_tournament_Fx"));
    EXPECT_FALSE(isShown("powerRoot/power2Obj"));

    drive("close");
    prefs::TrophyStatus.erase();
    drive("popup TrophyTournament\nwait 4");
    EXPECT_EQ(trophyTournament().TrophyStatusCount, 0);
    EXPECT_EQ(Object::findActive("greenBar")->get<Image>().fill, 0);
}

// Closes the trophy popup on top and hands back to the map: to the rest of its popups when they had opened it, to the
// newest level's booster screen when its button had. No flow of the game calls it.
TEST(TrophyTournamentScreens, AClosedTrophyPopupHandsBackToTheMap) {
    bootGame();
    drive("progress 40\ntutorials off\ntournament trophy\npopup TrophyTournament\nwait 2.5");
    std::vector<std::pair<bool, bool>> handedBack;
    const Tracked watcher;
    TrophyTournamentManager::OnTrophyProgressRemoved.subscribe(
        &watcher, [&](bool fromPopups, bool boostFollows) { handedBack.emplace_back(fromPopups, boostFollows); });
    trophyTournament().isfromEpisodeScreen = false;
    session().levelName = 7;
    trophyTournament().TrophyProgressRemoveScreen();
    drive("wait 0.3");
    EXPECT_EQ(windows().PeekWindowName(), "TrophyTournament") << "half a second later";
    drive("wait 0.4");
    EXPECT_NE(windows().PeekWindowName(), "TrophyTournament");
    ASSERT_EQ(handedBack.size(), 1U);
    EXPECT_FALSE(handedBack[0].first);
    EXPECT_EQ(session().levelName, 40) << "the booster screen of the newest level follows";
}

// A trophy tournament that starts while the player is on a level tournament's own map shows its button once the
// ordinary map is back, as the other tournaments' buttons do.
TEST(TrophyTournamentScreens, ItsButtonShowsOnTheOrdinaryMapAlone) {
    bootGame();
    drive("progress 40\ntutorials off\ntournament level 5\nwait 2\ntournament trophy\nwait 2");
    EXPECT_FALSE(isShown("Trophy_Tournament"));
    drive("tap btn-previous\nwait 3");
    EXPECT_TRUE(isShown("Trophy_Tournament"));
}

// The bar fills to the streak, and only a streak that reaches the next trophy hands over to its reward: one that jumps
// from 2 past it to 4 opens none.
TEST(TrophyTournamentScreens, OnlyAStreakThatReachesATrophyOpensItsReward) {
    bootGame();
    drive("progress 40\ntutorials off\ntournament trophy\npopup TrophyTournament\nwait 2.5\nclose");
    for (const auto& [status, opens] : {std::pair{"3_40", true}, std::pair{"4_40", false}}) {
        trophyTournament().TrophyStatusCount = 2;
        prefs::TrophyStatus.set(status);
        drive("popup TrophyTournament\nwait 4");
        EXPECT_EQ(isShown("Trophy_Reward"), opens) << status;
        EXPECT_EQ(trophyTournament().TrophyStatusCount, status[0] - '0');
        drive("close");
    }
}

// The boosters go into a new level: once the last level there is has been won, the trophy says that there is none.
TEST(TrophyTournamentScreens, TheRewardPromisesNoNewLevelWhereEveryLevelIsWon) {
    bootGame();
    drive("progress 4335\ntutorials off\ntournament trophy\npopup TrophyTournament\nwait 2.5\nclose");
    for (const auto& [won, line] :
         {std::pair{false, "Bronze trophy! It brings these boosters into your next new level:"},
          std::pair{true, "Trophy won! Its boosters go into new levels, and you have won every level:"}}) {
        if (won) drive("record 4335 3 90000");
        trophyTournament().TrophyStatusCount = 0;
        prefs::TrophyStatus.set("1_4335");
        drive("popup TrophyTournament");
        ASSERT_TRUE(runUntil([] { return isShown("Trophy_Reward"); }, 10)) << won;
        EXPECT_EQ(textOf("Trophy_Reward/PopupBox/background/textRewad"), line);
        drive("close");
    }
}

}  // namespace
}  // namespace puffmere
