// A level tournament as the player meets it: its own map, its booster screen, a win that opens the next level, and a
// loss that costs a run of five and is counted as a try in a run of ten.
#include "board/game_play.h"
#include "board/objectives/tournament_counters.h"
#include "board/setup/document_choice.h"
#include "core/game_controller.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "engine/ui/button.h"
#include "level/piece_kind.h"
#include "locale/locale_manager.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "save/level_data.h"
#include "services/services_fixture.h"
#include "support/game.h"
#include "tournaments/level/level_tournament_keys.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/score_tournament.h"

namespace puffmere {
namespace {

const std::string playToTheEnd = "settle\nautoplay\nsettle";

// The run's own document of that level with other moves: one the bot cannot win, and plenty that it always wins.
std::string withMoves(const TemporaryFolder& folder, std::string_view name, int moves) {
    std::string text = *readFile(contentFolder() / "packs/levels" / name);
    const size_t start = text.find("<NoOfMoves>") + 11;
    text.replace(start, text.find('<', start) - start, std::to_string(moves));
    const std::filesystem::path file = folder.path() / name;
    EXPECT_TRUE(replaceFile(file, text));
    return file.string();
}

int runProgress() { return drive("tournament state")["progress"]; }

// A second start would wipe the run that is held and hold two kinds at once.
TEST(LevelTournamentJourney, ARunningTournamentKeepsTheDriverFromStartingAnother) {
    bootGame();
    drive("progress 40\ntutorials off\ntournament level 5");
    const TemporaryFolder folder;
    drive("level 1 " + withMoves(folder, "Level-1_5-p1-s1.xml", 80) + "\n" + playToTheEnd);
    ASSERT_EQ(runProgress(), 2);
    const Json refused = driver::run("tournament level 10");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_THAT(refused.value("error", ""), testing::HasSubstr("Level_5"));
    EXPECT_EQ(runProgress(), 2);
    const Json events = drive("saved EventLevels.dat")["document"];
    EXPECT_TRUE(std::ranges::any_of(events["children"], [](const Json& level) {
        return level["attributes"].value("id", "") == "2" && level["attributes"].value("status", "") == "1";
    })) << events.dump();
    EXPECT_EQ(drive("tournament end")["state"], "none");
    EXPECT_EQ(drive("tournament level 10")["kind"], "Level_10");
    EXPECT_EQ(runProgress(), 1);
}

TEST(LevelTournamentJourney, ARunOfFiveGoesOnWithEachWinAndStartsOverAfterALoss) {
    bootGame();
    drive("progress 40\ntutorials off\ntournament level 5");
    EXPECT_EQ(drive("tournament state")["slot"], "1_1") << "a player's first run of five";
    const TemporaryFolder folder;
    drive("level 1 " + withMoves(folder, "Level-1_5-p1-s1.xml", 80) + "\n" + playToTheEnd);
    EXPECT_EQ(runProgress(), 2);
    EXPECT_EQ(drive("state")["lives"], 5) << "a won level gives its life back";
    EXPECT_TRUE(isShown("LevelTournament_5_Boost")) << "the next level is offered at once";
    // The won level tells what it brought the running leagues, as the run keeps it until its end.
    ASSERT_TRUE(blastTournament().isTournamentStarted && starTournament().isTournamentStarted);
    const std::string blastPoints = split(prefs::Level5EventBlastCount.get(), '-').at(0);
    EXPECT_EQ(textOf("Level-Back/level-1/BlastEvent/Score"), blastPoints);
    EXPECT_EQ(textOf("Level-Back/level-1/StarEvent/Score"), split(prefs::Level5EventStarsCnt.get(), '-').at(0));
    EXPECT_NE(blastPoints, "0");
    EXPECT_FALSE(isShown("Level-Back/level-2/BlastEvent"));
    EXPECT_EQ(drive("pref BoostDetailsForLevel")["value"], "2;0");

    drive("level 2 " + withMoves(folder, "Level-2_5-p1-s1.xml", 1) + "\n" + playToTheEnd);
    ASSERT_TRUE(isShown("LevelTournament_5_Rescue") || isShown("LevelTournament_5_Rescue_ad"));
    EXPECT_THAT(reported("screen"), testing::Contains("level_5_rescue"));
    EXPECT_FALSE(isShown("Timer_text")) << "a tournament's offer has no countdown";
    tapButton("btn-close");
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_5_LevelFailed"); }));
    EXPECT_TRUE(isShown("Level-Back/level-1/checkMark"));
    EXPECT_FALSE(isShown("Level-Back/level-2/checkMark"));
    EXPECT_FALSE(isShown("Level-Back/level-1/BlastEvent")) << "only the booster screen tells the points";
    EXPECT_EQ(gameData().eventLevels.highestLevel("Level_5"), 1) << "the run is wiped";

    waitForTouch();
    drive("tap btn-close\nwait 0.4");
    EXPECT_TRUE(isShown("LevelTournament_5_LevelFailed")) << "the close waits half a second";
    EXPECT_TRUE(runUntil([] { return isShown("LevelTournament_5_Boost"); }));
    EXPECT_EQ(runProgress(), 1);
    EXPECT_EQ(drive("state")["lives"], 4) << "a lost level keeps its life";
}

TEST(LevelTournamentJourney, ALossInARunOfTenIsATryAndTheRunStays) {
    bootGame();
    const TemporaryFolder folder;
    drive("progress 40\ntutorials off\ntournament level 10\nlevel 1 " + withMoves(folder, "Level-1_10-p1-s1.xml", 80) +
          "\n" + playToTheEnd);
    // Before the last level a win shows its own result screen.
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_10_LevelComplete"); }));
    EXPECT_THAT(reported("screen"), testing::Contains("level_10_levelcomplete"));
    drive("wait 3");
    tapButton("btn-next");
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_10_Boost"); }));
    EXPECT_EQ(runProgress(), 2);

    drive("level 2 " + withMoves(folder, "Level-2_10-p1-s1.xml", 1) + "\n" + playToTheEnd);
    tapButton("btn-close");
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_10_LevelFailed"); }));
    const LevelData* lost = gameData().eventLevels.GetLevelData(2, "Level_10");
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->LevelRetry, 1);
    EXPECT_EQ(gameData().eventLevels.LevelDetails("Level_10").size(), 2U);
    EXPECT_FALSE(gameData().levels.GetLevelData(2) && gameData().levels.GetLevelData(2)->LevelRetry > 0)
        << "event play leaves the map's level 2 alone";
    EXPECT_THAT(reported("screen"), testing::Contains("level_10_levelfailed"));
    EXPECT_THAT(reported("event"), testing::Not(testing::Contains("level_fail")))
        << "nor is it reported as a loss of the map's level";
}

// Two presses of the result screen's next button in one frame lead on once.
TEST(LevelTournamentJourney, ASecondQuickPressOfNextDoesNothing) {
    bootGame();
    const TemporaryFolder folder;
    drive("progress 40\ntutorials off\ntournament level 10\nlevel 1 " + withMoves(folder, "Level-1_10-p1-s1.xml", 80) +
          "\n" + playToTheEnd);
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_10_LevelComplete"); }));
    waitForTouch();
    const auto boostScreens = [] { return std::ranges::count(reported("screen"), "level_10_boost"); };
    const auto before = boostScreens();
    auto& next = Object::findActive("btn-next")->get<engine::Button>();
    next.clicked.raise();
    next.clicked.raise();
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_10_Boost"); }));
    runFor(2);
    EXPECT_EQ(boostScreens() - before, 1);
    EXPECT_EQ(runProgress(), 2);
}

// The driver's `level N` takes the player on from the result screen, as from a normal level's, onto a fresh board.
TEST(LevelTournamentJourney, TheNextLevelIsEnteredStraightFromAWinsResultScreen) {
    bootGame();
    const TemporaryFolder folder;
    drive("progress 40\ntutorials off\ntournament level 10\nlevel 1 " + withMoves(folder, "Level-1_10-p1-s1.xml", 80) +
          "\n" + playToTheEnd);
    ASSERT_TRUE(isShown("LevelTournament_10_LevelComplete"));

    drive("level 2 " + withMoves(folder, "Level-2_10-p1-s1.xml", 80));
    EXPECT_FALSE(isShown("LevelTournament_10_LevelComplete")) << "the result screen would take every touch";
    EXPECT_EQ(drive("board")["moves"], 80);
    EXPECT_EQ(drive("autoplay")["outcome"], "won");
    EXPECT_EQ(runProgress(), 3);
}

// Out of moves with no coins: the rescue sends the player to the shop, and closing the shop, with whatever offer came
// over it, brings the rescue back with the level's record, so refusing it hands the failure screen the objectives left.
TEST(LevelTournamentJourney, ARescueComesBackFromTheShopWithItsRecord) {
    bootGame();
    const TemporaryFolder folder;
    drive("progress 40\ntutorials off\ntournament level 10\ncoins 0\nlevel 1 " +
          withMoves(folder, "Level-1_10-p1-s1.xml", 1) + "\n" + playToTheEnd);
    const auto offered = [] { return isShown("LevelTournament_10_Rescue") || isShown("LevelTournament_10_Rescue_ad"); };
    ASSERT_TRUE(runUntil(offered));
    const int left = drive("board")["objectives"][0]["left"];
    tapButton("btn-rescue");
    ASSERT_TRUE(runUntil([] { return isShown("ShopScreen"); }));
    for (int popup = 0; popup < 4 && !offered(); ++popup) pressBack();
    ASSERT_TRUE(offered()) << testing::PrintToString(windows().names());
    tapButton("btn-close");
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_10_LevelFailed"); }));
    EXPECT_EQ(
        textOf("LevelTournament_10_LevelFailed/Frame/PopupBox/background/ObjBox/ObjectiveContainer/objBg1/objCounter"),
        std::to_string(left));
}

// What the player takes into an event level acts there as in any level: the picked booster leaves the stock and adds
// its moves, and the free booster of the video that starts the level is placed on the board.
TEST(LevelTournamentJourney, TheBoostersTakenIntoAnEventLevelAct) {
    bootGame();
    drive("progress 40\ntutorials off\ntournament level 10\npowers 7 3\nwait 2");
    const TemporaryFolder folder;
    substituteLevelDocument(1, "Level-1_10-p1-s1.xml", *readFile(withMoves(folder, "Level-1_10-p1-s1.xml", 30)));
    tapButton("LevelContainer/Level-1");
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_10_Boost"); }));
    tapButton("Power_7");
    ASSERT_TRUE(isShown("Power_7/Check"));
    tapButton("btn-video");
    const Json board = drive("settle\nboard");
    EXPECT_EQ(drive("state")["powers"]["7"], 2);
    EXPECT_EQ(board["boosters"], Json::array({7}));
    EXPECT_EQ(board["moves"], 33) << "the moves booster's three";
    EXPECT_EQ(board["freeBooster"], 11) << "the video's plus balloon";
    int plus = 0;
    for (const Json& row : board["cells"])
        for (const Json& cell : row) plus += cell["kind"] == number(PieceKind::Plus);
    EXPECT_EQ(plus, 1);
}

// Each won event level of a run of ten adds its blast points, the fraction dropped, to the running blast tournament,
// and its star points to the star tournament: those before the last on their result screen, and the last one, which
// has none, on the way back to the map.
TEST(LevelTournamentJourney, TheWinsOfARunOfTenCountForTheLeagues) {
    bootGame();
    drive("progress 40\ntutorials off\ntournament level 10");
    ASSERT_TRUE(blastTournament().isTournamentStarted && starTournament().isTournamentStarted);
    float earned = -1;
    const Tracked watcher;
    blastTournament().OnTournamentScoreUpdate.subscribe(&watcher, [&] {
        if (GamePlay::instance) earned = tournamentCounters().TournamentBlastCounter;
    });
    const TemporaryFolder folder;
    int before = blastTournament().TournamentTotalScore;
    const int starsBefore = starTournament().TournamentTotalScore;
    drive("level 1 " + withMoves(folder, "Level-1_10-p1-s1.xml", 80) + "\n" + playToTheEnd);
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_10_LevelComplete"); }));
    EXPECT_GT(blastTournament().TournamentTotalScore, before);
    EXPECT_EQ(blastTournament().TournamentTotalScore, before + static_cast<int>(earned));
    EXPECT_TRUE(isShown("BlastContainer"));
    EXPECT_EQ(textOf("BlastContainer/Text"), groupDigits(blastTournament().TournamentTotalScore));
    EXPECT_TRUE(isShown("StarContainer"));
    EXPECT_EQ(textOf("StarContainer/Text"), groupDigits(starTournament().TournamentTotalScore));
    EXPECT_GT(starTournament().TournamentTotalScore, starsBefore);

    // As the win of level 9 leaves it.
    levelTournament().CurrentLevelProgress = 10;
    profile().SetEventLastUnlokedLevel(10);
    gameData().eventLevels.CreateNode(10, 1, false);
    earned = -1;
    before = blastTournament().TournamentTotalScore;
    drive("level 10 " + withMoves(folder, "Level-10_10-p1-s1.xml", 80) + "\n" + playToTheEnd);
    EXPECT_FALSE(isShown("LevelTournament_10_LevelComplete"));
    EXPECT_GT(blastTournament().TournamentTotalScore, before);
    EXPECT_EQ(blastTournament().TournamentTotalScore, before + static_cast<int>(earned));
}

// Each run's booster screen, which the player meets before every level of it, tells the time that the tournament has
// left, whole in the window and clear of the title, in either shape of the window.
TEST(LevelTournamentJourney, EachRunsBoosterScreenTellsTheTimeLeft) {
    bootGame();
    drive("progress 40\ntutorials off");
    for (const auto [width, height] : {std::pair(640, 960), std::pair(1136, 640)}) {
        for (const int levels : {5, 10}) {
            SCOPED_TRACE(fmt::format("{} levels at {} by {}", levels, width, height));
            drive(fmt::format("resize {} {}\ntournament end\ntournament level {}\nwait 2", width, height, levels));
            tapButton("LevelContainer/Level-1");
            ASSERT_TRUE(runUntil([levels] { return isShown(fmt::format("LevelTournament_{}_Boost", levels)); }));
            drive("wait 1");
            const Json ui = drive("ui");
            std::optional<Json> time, title;
            for (const Json& text : ui["texts"]) {
                const std::string path = text["path"];
                if (path.ends_with("_Boost/PopupBox/background/Timer/Time")) time = text;
                if (path.ends_with("_Boost/PopupBox/background/img-TitleBox/txt-Title")) title = text;
            }
            ASSERT_TRUE(time) << ui["texts"].dump();
            EXPECT_THAT(std::string((*time)["text"]), testing::MatchesRegex("47:5[89]:[0-5][0-9]"));
            const Json& at = (*time)["rect"];
            EXPECT_GE(at[0], 0);
            EXPECT_GE(at[1], 0);
            EXPECT_LE(int(at[0]) + int(at[2]), width);
            EXPECT_LE(int(at[1]) + int(at[3]), height);
            ASSERT_TRUE(title);
            EXPECT_LE(int(at[1]) + int(at[3]), int((*title)["rect"][1])) << "above the title";
            drive("close");
        }
    }
}

// The run's booster screen sends the player to the shop for coins, and is there again when the shop closes.
TEST(LevelTournamentJourney, TheBoosterScreenComesBackFromTheShop) {
    bootGame();
    drive("progress 40\ntutorials off\ntournament level 5\nwait 2");
    tapButton("LevelContainer/Level-1");
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_5_Boost"); }));
    tapButton("btn-coins");
    ASSERT_TRUE(runUntil([] { return isShown("ShopScreen"); }));
    for (int popup = 0; popup < 4 && isShown("ShopScreen"); ++popup) pressBack();
    EXPECT_TRUE(runUntil([] { return isShown("LevelTournament_5_Boost"); }, 3))
        << testing::PrintToString(windows().names());
}

// The friends' panel ranks scores of the map's level of that number, which an event level is not.
TEST(LevelTournamentJourney, TheScreensOfAnEventLevelShowNoFriendsScores) {
    bootGame();
    drive(
        "progress 40\ntutorials off\nlogin 1001 Ann\nsocial friend 1002 Bob --level 41 --score 40 9000\n"
        "episode normal\nwait 2");
    tapButton("LevelContainer/Level-40");
    ASSERT_TRUE(runUntil([] { return isShown("Loading_indicator_boost"); }));
    ASSERT_TRUE(runUntil([] { return isShown("server_leaderboard"); }, 3)) << "the map's level ranks its friends";
    pressBack();
    ASSERT_TRUE(runUntil([] { return windows().names().empty(); }));

    drive("tournament end\ntournament level 10\nwait 2");
    tapButton("LevelContainer/Level-1");
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_10_Boost"); }));
    drive("wait 2");
    EXPECT_FALSE(isShown("server_leaderboard"));

    const TemporaryFolder folder;
    drive("close\nlevel 1 " + withMoves(folder, "Level-1_10-p1-s1.xml", 80) + "\n" + playToTheEnd + "\nwait 3");
    ASSERT_TRUE(isShown("LevelTournament_10_LevelComplete"));
    EXPECT_FALSE(isShown("server_leaderboard")) << "nor does its result screen";
}
// Coins spent on a rescue in event level 1 are the event's: the map's level 1 keeps the record it had.
TEST(LevelTournamentJourney, ARescueBoughtInAnEventLevelLeavesTheMapsLevelAlone) {
    bootGame();
    const TemporaryFolder folder;
    drive("progress 40\ntutorials off\ntournament level 10\ncoins 500");
    const LevelData* regular = gameData().levels.GetLevelData(1);
    const LevelData before = regular ? *regular : LevelData{};
    drive("level 1 " + withMoves(folder, "Level-1_10-p1-s1.xml", 1) + "\n" + playToTheEnd);
    const auto offered = [] { return isShown("LevelTournament_10_Rescue") || isShown("LevelTournament_10_Rescue_ad"); };
    ASSERT_TRUE(runUntil(offered));
    tapButton("btn-rescue");
    ASSERT_EQ(drive("state")["coins"], 488);
    drive(playToTheEnd);
    if (runUntil(offered, 5)) tapButton("btn-close");
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_10_LevelFailed"); }));
    const LevelData* after = gameData().levels.GetLevelData(1);
    ASSERT_EQ(after != nullptr, regular != nullptr);
    const auto counts = [](const LevelData& record) {
        return std::tuple(record.TotalSpentCoins, record.TotalRescueCount, record.LevelRetry, record.TotalAdSeen);
    };
    if (after) EXPECT_EQ(counts(*after), counts(before));
}

// A run whose document is missing starts no level: the player is told, and keeps the life and the run.
TEST(LevelTournamentJourney, AMissingDocumentStartsNothing) {
    bootGame();
    drive("progress 40\ntutorials off\ntournament level 5\nwait 2");
    levelTournament().currentSlotId = 99;
    tapButton("LevelContainer/Level-1");
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_5_Boost"); }));
    tapButton("btn-play");
    runFor(3);
    EXPECT_FALSE(controller().level);
    EXPECT_EQ(windows().PeekWindowName(), "p_CommonPopup");
    EXPECT_EQ(drive("state")["lives"], 5);
    EXPECT_EQ(runProgress(), 1);
    EXPECT_EQ(drive("tournament state")["state"], "running");
    takeErrors();
}

// Giving up a level of a run of five starts the run over. Staying, while another popup has come over the question,
// closes nothing and leaves the touch free.
TEST(LevelTournamentJourney, GivingUpALevelOfARunOfFiveWipesTheRun) {
    bootGame();
    const TemporaryFolder folder;
    drive("progress 40\ntutorials off\ntournament level 5\nlevel 1 " + withMoves(folder, "Level-1_5-p1-s1.xml", 80) +
          "\n" + playToTheEnd);
    ASSERT_EQ(runProgress(), 2);
    drive("level 2 " + withMoves(folder, "Level-2_5-p1-s1.xml", 80) + "\nsettle");
    pressBack();
    tapButton("btn-menu");
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_5_QuitConfirm"); }));
    // Past the moment at which the question frees the touch by itself.
    runFor(2);
    waitForTouch();
    drive("tap btn-no");
    ShowMessage("txt_note", "common_msg_1");
    runFor(1);
    EXPECT_TRUE(touchGate().isTouchAvailable());
    pressBack();
    ASSERT_EQ(windows().PeekWindowName(), "LevelTournament_5_QuitConfirm") << "nothing closed under the message";
    tapButton("btn-yes");
    ASSERT_TRUE(runUntil([] { return !controller().level; }));
    runFor(2);
    EXPECT_EQ(gameData().eventLevels.highestLevel("Level_5"), 1) << "the run is wiped";
}

// The time ends while the player is on the tournament's map: the closed popup says so, and the tournament is over.
TEST(LevelTournamentJourney, TheEndOfTheTimeShowsTheClosedPopup) {
    bootGame();
    drive("progress 40\ntutorials off\ntournament level 5 3\nwait 2");
    ASSERT_EQ(drive("tournament state")["onTrack"], true);
    drive("clock 10801");
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_Closed"); }, 10));
    EXPECT_TRUE(isShown("img_level5"));
    tapButton("btn-ok");
    const Json state = drive("wait 2\ntournament state");
    EXPECT_EQ(state["state"], "none");
    EXPECT_EQ(state["onTrack"], false);
}

// The time ends during a level: the level plays out, and the map's next run shows the closed popup.
TEST(LevelTournamentJourney, TheEndOfTheTimeInALevelIsFoundByTheMapAfterIt) {
    bootGame();
    const TemporaryFolder folder;
    drive("progress 40\ntutorials off\ntournament level 5 3\nwait 2\nlevel 1 " +
          withMoves(folder, "Level-1_5-p1-s1.xml", 80) + "\nwait 1\nclock 10801\nwait 2");
    EXPECT_TRUE(controller().level) << "the level goes on";
    drive(playToTheEnd);
    ASSERT_TRUE(runUntil([] { return isShown("LevelTournament_Closed"); }, 10));
    EXPECT_EQ(drive("tournament state")["state"], "none");
}

// Above level 30 the shipped level tournament shows its button and countdown on the map and announces itself in turn
// with the map's other popups, though it began while the title was up.
TEST(LevelTournamentJourney, AboveLevelThirtyTheMapAnnouncesTheShippedTournament) {
    bootGame();
    drive("progress 31\ntutorials off\nwait 3\ntap btn-play");
    const Json state = drive("tournament state");
    ASSERT_EQ(state["state"], "running");
    const std::string levels = state["kind"].get<std::string>().substr(6);
    EXPECT_TRUE(runUntil([&] { return isShown(fmt::format("Level{}Event-container/btn-offer", levels)); }, 10));
    const std::string start = fmt::format("LevelTournament_{}_Start", levels);
    std::vector<std::string> opened;
    for (int popup = 0; popup < 16 && windows().PeekWindowName() != start; ++popup) {
        if (!windows().empty()) {
            opened.push_back(windows().PeekWindowName());
            pressBack();
        }
        runFor(1.5f);
    }
    ASSERT_EQ(windows().PeekWindowName(), start) << testing::PrintToString(opened);
    EXPECT_EQ(textOf("Timer/Time").substr(0, 3), "70:");
}

}  // namespace
}  // namespace puffmere
