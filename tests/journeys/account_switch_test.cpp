// Another player's progress takes this one's place while the game runs, and gives it back: neither sees anything of
// the other.
#include "app/boot.h"
#include "backend/cloud_player.h"
#include "backend/event_state.h"
#include "backend/records/account_link.h"
#include "board/help_state.h"
#include "core/game_controller.h"
#include "core/game_editor.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "engine/core/paths.h"
#include "events/gift/gift_event.h"
#include "events/offers.h"
#include "platform/embedded_cloud.h"
#include "save/stored_profile.h"
#include "support/game.h"
#include "tournaments/countdowns.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/score_tournament.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere {
namespace {

// What the player sees of their progress and of the screens, without the clocks.
Json seen() {
    Json state = drive("state");
    for (const char* clock : {"seconds", "objects"}) state.erase(clock);
    return state;
}

void switchTo(StoredProfile next) {
    replaceProfile(std::move(next));
    ASSERT_TRUE(runUntil([] { return !screens().names().empty(); }));
    waitForTouch();
}

const std::string winLevel = "settle\nautoplay\nsettle";

bool holdsEveryEvent() {
    return blastTournament().isTournamentStarted && starTournament().isTournamentStarted &&
           levelTournament().state() == LevelTournamentState::Running && trophyTournament().isTrophyRunning &&
           !giftEvent().lstLevelGiftDetails.empty();
}

std::vector<std::string> eventStateStored() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : storedProfile().preferences)
        if (isEventStateKey(key)) keys.push_back(key);
    return keys;
}

TEST(AccountSwitch, TheOtherPlayerSeesNothingOfTheFirstWhoGetsEverythingBack) {
    bootGame();
    const Json newPlayer = seen();

    // The first player: well on, with coins, boosters, fewer lives, a streak and a level just won, and what this run
    // has on its mind: a rescue used, a level tournament running.
    drive("progress 12\ncoins 345\npowers 8 4\nlives 2\ntutorials off\nlevel 12\n" + winLevel);
    session().isRescueUsed = 1;
    TournamentManager::Instance().IsTournamentLevelRunning = true;
    // Further on, back after a long pause, by when the cloud's running events are all the player's.
    drive("close\nprogress 40\npause\nclock 200\nresume");
    ASSERT_TRUE(runUntil(holdsEveryEvent)) << drive("state").dump();
    drive("close");
    prefs::TrophyStatus.set("3_11");
    const Json first = seen();
    const StoredProfile firstStored = storedProfile();
    ASSERT_THAT(eventStateStored(), testing::IsSupersetOf({"TournamentId", "StarTournamentId", "LevelTournamentDetails",
                                                           "TrophyTournamentStarted", "GiftEventLevels"}));

    switchTo({});
    EXPECT_EQ(seen(), newPlayer) << "another player starts as a new one";
    EXPECT_EQ(profile().LastUnlockedLevel, 1);
    EXPECT_EQ(session().LevelNo, 1);
    EXPECT_EQ(session().isRescueUsed, 0);
    EXPECT_FALSE(TournamentManager::Instance().IsTournamentLevelRunning);
    EXPECT_FALSE(prefs::TrophyStatus.exists());
    EXPECT_FALSE(controller().map) << "no screen of the first player's run is left";

    drive("progress 20\ncoins 50\npowers 2 9\ntutorials off\nlevel 20\n" + winLevel);
    EXPECT_EQ(drive("board")["outcome"], "won") << "the second player plays a level through";
    const Json second = seen();
    ASSERT_NE(second["coins"], first["coins"]);
    EXPECT_EQ(second["unlocked"], 21);

    switchTo(firstStored);
    const Json firstAgain = seen();
    for (const char* kept : {"coins", "lives", "unlocked", "powers"}) EXPECT_EQ(firstAgain[kept], first[kept]) << kept;
    EXPECT_EQ(firstAgain["screens"], newPlayer["screens"]);
    EXPECT_EQ(firstAgain["popups"], newPlayer["popups"]);
    EXPECT_EQ(prefs::TrophyStatus.get(), "3_11");
    EXPECT_EQ(drive("pref TournamentId")["value"], 101) << "the first player's league is theirs again";
    EXPECT_EQ(profile().Coins, first["coins"].get<int>());
    EXPECT_EQ(session().isRescueUsed, 0);

    // To the map, past whatever it offers on arrival, and home again.
    tapButton("btn-play");
    drive("wait 14\nepisode normal");
    pressBack();
    ASSERT_TRUE(runUntil([] { return screens().names() == std::vector<std::string>{"MainScreen"}; }))
        << drive("state").dump();
    const Json home = seen();
    for (const char* kept : {"coins", "lives", "unlocked", "powers"}) EXPECT_EQ(home[kept], first[kept]) << kept;

    // A login to another account without a profile wipes the device: nothing of the first player's events is left.
    switchTo(wipedProgressFor({}));
    EXPECT_EQ(profile().LastUnlockedLevel, 1);
    EXPECT_EQ(prefs::AllDataDeleted.get(), 1) << "the level progress is noted as reset";
    EXPECT_THAT(eventStateStored(), testing::IsEmpty());
    EXPECT_EQ(blastTournament().state(), ScoreTournamentState::None);
    EXPECT_EQ(starTournament().TournamentId, 0);
    EXPECT_EQ(levelTournament().state(), LevelTournamentState::None);
    EXPECT_FALSE(trophyTournament().isTrophyRunning);
    EXPECT_TRUE(giftEvent().lstLevelGiftDetails.empty());
}

// What the run knows of its player besides the progress: the cloud id, the tournaments' countdowns and the offers'
// banners. The next player's run starts each of them from that player's own.
TEST(AccountSwitch, TheCloudIdTheCountdownsAndTheBannersAreTheNextPlayersOwn) {
    bootGame();
    const std::string firstId = "us-east-1:0f8b6c2e-1d3a-4b5c-9e7f-a1b2c3d4e5f6";
    const std::string secondId = "us-east-1:7a6b5c4d-3e2f-4a1b-8c9d-0e1f2a3b4c5d";
    UpdateUniqueId(firstId);
    trophyTimer().TrophyTime = 3600;
    tournamentTimer().TournamentRemainingTime = 7200;
    starTournamentTimer().TournamentRemainingTime = -5;
    levelTournamentTimer().RemainingTime = 600;
    levelTournamentTimer_Repeat().RemainingTime_Repeat = 300;
    OfferController::Instance().ImageToDisplay["Coin"] = 2;
    const StoredProfile firstStored = storedProfile();

    switchTo(wipedProgressFor(secondId));
    EXPECT_EQ(profile().UniqueId, secondId);
    EXPECT_EQ(trophyTimer().TrophyTime, 0);
    EXPECT_EQ(tournamentTimer().TournamentRemainingTime, 0);
    EXPECT_EQ(starTournamentTimer().TournamentRemainingTime, 0);
    EXPECT_EQ(levelTournamentTimer().RemainingTime, 0);
    EXPECT_EQ(levelTournamentTimer_Repeat().RemainingTime_Repeat, 0);
    EXPECT_THAT(OfferController::Instance().ImageToDisplay, testing::IsEmpty());

    switchTo(firstStored);
    EXPECT_EQ(profile().UniqueId, firstId) << "the first player's id comes back with their preferences";
}

// What the first player's run was doing when it ended, kept by the screens and flows that own it, is none of the
// next run's: a closed booster screen would skip the next player's, a shown sale would count against them.
TEST(AccountSwitch, TheNextRunStartsWithNoneOfTheLastRunsFlowsDownloadsOrSwitches) {
    bootGame();
    controller().isCalledFromLevelCompleted = controller().isCalledFromLevelCompletedNext = true;
    controller().closeFromBoost = true;
    controller().displaySaleCount = 2;
    levelWorld().TOTAL_LEVELS = 4350;
    levelWorld().IsSpecialModeEnabled = true;
    tutorialSwitches().levelLessons = false;
    GameEditor::toggle = true;
    GameEditor::LevelType = "_H";
    session().isSpecialEpisodeOpen = true;

    switchTo(wipedProgressFor({}));
    EXPECT_FALSE(controller().isCalledFromLevelCompleted);
    EXPECT_FALSE(controller().isCalledFromLevelCompletedNext);
    EXPECT_FALSE(controller().closeFromBoost);
    EXPECT_EQ(controller().displaySaleCount, 0);
    EXPECT_EQ(levelWorld().TOTAL_LEVELS, Constants::InGameLevels);
    EXPECT_FALSE(levelWorld().IsSpecialModeEnabled);
    EXPECT_TRUE(tutorialSwitches().levelLessons);
    EXPECT_FALSE(GameEditor::toggle);
    EXPECT_EQ(GameEditor::LevelType, "Reguler");
    EXPECT_FALSE(session().isSpecialEpisodeOpen);
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// A player who bought coins before their device kept what its balance includes, and whose device then goes to another
// account without a profile: that account's first row holds none of the first player's purchases, which would reach
// every other device of that account as coins bought there.
TEST(AccountSwitch, TheNextAccountsFirstRowHoldsNoneOfTheFirstPlayersPurchases) {
    bootOnAFreshCloud(Consent::NotAsked);
    // Their purchase, and a grant whose save was on its way, as the device notes them.
    ASSERT_TRUE(drive("pref CoinCredits")["value"].is_null()) << "the device keeps no credits yet";
    drive(
        "coins 250\npref OwnPurchasesUncredited string order-7-1234=150\n"
        "pref GrantUnderWay string grant-0123456789abcdef0123456789abcdef-0-50");

    switchTo(wipedProgressFor({}));
    EXPECT_TRUE(drive("pref OwnPurchasesUncredited")["value"].is_null());
    EXPECT_TRUE(drive("pref GrantUnderWay")["value"].is_null());
    drive("tap btn-agree");
    ASSERT_TRUE(runUntil([] { return prefs::NewAWSCoinsUpdate.get() == 1; }, 10)) << "the row is made";
    runFor(1);
    const Json rows = drive("cloud rows pf_userprofile Unique_Id=" + profile().UniqueId)["rows"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("CoinCredits", Json::object()), Json::object()) << rows[0].dump();
}

}  // namespace
}  // namespace puffmere
