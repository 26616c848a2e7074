// The screens around a level, played by touch in the whole game.
#include "board/flow/end_of_move.h"
#include "board/flow/game_play_controller.h"
#include "board/game_play.h"
#include "board/help_state.h"
#include "board/input_gate.h"
#include "board/objectives/moves.h"
#include "board/outcome.h"
#include "board/setup/document_choice.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/lives.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "core/wallet.h"
#include "engine/core/paths.h"
#include "engine/render/screen.h"
#include "engine/storage/safe_file.h"
#include "level/level_text.h"
#include "locale/locale_manager.h"
#include "platform/local_ad_network.h"
#include "save/saved_files.h"
#include "screens/boost/loading_boost.h"
#include "screens/results/level_complete.h"
#include "support/board_fixture.h"
#include "support/drive.h"
#include "support/game.h"
#include "tournaments/countdowns.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// Four rows of five with no match in them at the start. The first row, 1 2 1 1 3, is one swap
// short of three 1s, which makeMatch relies on.
constexpr std::string_view board = "1 2 1 1 3 / 3 4 5 2 4 / 5 1 2 3 5 / 2 3 4 5 1";
constexpr std::string_view boostScreen = "Loading_indicator_boost";

// The single move goes on makeMatch, so the level is decided straight after it: a rescue offer
// when the orders are still open, a win when they are met.
const std::string oneMove = tag("NoOfMoves", "1");
// Ids come first and their counts second. Forty of order 6 cannot be met by the one match these
// tests make, so the level stays unfinished.
const std::string outOfReach = ordersText("6,0", "40,0");
// The match of three 1s fills this order of three. The last star asks for 900000 points, so a win
// here is expected to earn two stars and not three.
const std::string withinReach = ordersText("0", "3") + tag("Star", "10,20,900000");

// A fatal assertion leaves just this helper, not the test that called it, so after a timeout the
// test runs on. The name in the message tells which wait failed first.
void waitFor(std::string_view name) {
    ASSERT_TRUE(runUntil([name] { return isShown(name); }, 60)) << name;
    waitForTouch();
}

void waitForBoard() {
    // The instance is tested first, so the board and the gate are asked about only when a level
    // exists. A built board is not enough, since it may still refuse swipes.
    const auto takesMove = [] { return GamePlay::instance && gamePlay().isBoardBuilt() && inputGate().canBeSwiped(); };
    ASSERT_TRUE(runUntil(takesMove));
    drive("settle");
}

// Swaps the first two cells of the first row, turning 1 2 1 1 3 into 2 1 1 1 3. It has to be the
// first swipe on a fresh board, as the cells are fixed.
void makeMatch() { drive("swipe 0 0 0 1"); }

class BoosterScreen : public testing::Test {
protected:
    // Over the title, which keeps the map's own popups out of the way.
    static void open(int level, const std::string& settings, bool helpsSeen = true) {
        // A second open in the same test keeps the running game, so what the first one left
        // behind, such as preferences, still counts.
        if (screens().names().empty()) bootGame();
        drive(fmt::format("progress {}\nwait 6", level));
        // Marks both helps as seen, so that no help lies over the buttons. Tests about the help
        // itself pass false.
        if (helpsSeen) drive("pref BoostHelpDone int 1\npref WatchVideoHelp int 1");
        session().LevelNo = level;
        // The document has to be in place before the window opens, because the booster screen
        // already shows the level's objectives.
        substituteLevelDocument(level, "Test.xml", boardText(board, settings));
        windows().open(LoadingBoost::templatePath);
        runFrames(1);
    }
};

TEST_F(BoosterScreen, ShowsTheTrueObjectivesAndPlaysWithWhatWasPicked) {
    open(testLevelNo, ordersText("2,36", "9,2"));
    EXPECT_EQ(textOf("objBg1/objCounter"), "9");
    EXPECT_EQ(textOf("objBg2/objCounter"), "2");
    EXPECT_FALSE(isShown("objBg3"));

    // Power_7 is the booster that adds three moves, as the counts further down show.
    tapButton("Power_7");
    EXPECT_TRUE(isShown("Power_7/Check"));
    // Back is pressed while the level loads. It must not cancel the start, so the indicator stays
    // and the life remains spent.
    drive("tap btn-play\nwait 1\nback");
    EXPECT_TRUE(isShown("LoadingIndicator"));
    EXPECT_EQ(lives().Energy(), 4);

    waitForBoard();
    // Polled rather than read once, since the three extra moves may arrive after the board first
    // takes a swipe. The settings set no number of moves, and the level has 25 without the
    // booster.
    EXPECT_TRUE(runUntil([] { return moves().left() == 25 + 3; }));
    EXPECT_EQ(gameData().game.getPowerCount(GameRewardType::Movesplus), 2);
    EXPECT_FALSE(isShown(boostScreen));
}

TEST_F(BoosterScreen, AVideoStartsTheLevelWithAFreeBoosterAndOneCutShortDoesNot) {
    open(testLevelNo, outOfReach);
    waitForTouch();
    drive("tap btn-video\nwait 1");
    // Ends the video one second in, before it has paid. The level must not start, and the screen
    // withdraws its video button instead of offering another.
    AdPort::local().close(AdFormat::Video);
    runFor(5);
    EXPECT_FALSE(GamePlay::instance);
    EXPECT_FALSE(isShown("btn-video"));

    // Closes the used screen, so that the next open builds one with its video button back.
    pressBack();
    open(testLevelNo, outOfReach);
    tapButton("btn-video");
    waitFor("GamePlay");
    EXPECT_EQ(chosenBoosters.freePower, GameRewardType::Plusbomb);
}

TEST_F(BoosterScreen, AHelpSwallowsOneCloseAndNeverOutlivesPlay) {
    open(20, outOfReach, false);
    waitFor("HelpContainer");
    // Two presses are needed: the first is used up by the help, the second closes the booster
    // screen beneath.
    pressBack();
    EXPECT_FALSE(isShown("HelpContainer"));
    pressBack();
    EXPECT_TRUE(windows().empty());

    open(20, outOfReach, false);
    waitFor("Help/pop-bg");
    // Tapping the coins while the help is up must not open the shop. The request must not be kept
    // either, or the shop would appear once the booster screen closes.
    tapButton("btn-coins");
    EXPECT_THAT(windows().names(), ElementsAre(boostScreen));
    pressBack();
    EXPECT_TRUE(windows().empty()) << "the refused request for the shop is forgotten";

    // Makes the help due again, then presses play 0.4 seconds after opening. A help that is still
    // on its way must not hold the booster screen over the board.
    IntPref("BoostHelpDone").set(0);
    open(testLevelNo, outOfReach, false);
    drive("wait 0.4\ntap btn-play");
    waitForBoard();
    EXPECT_FALSE(isShown(boostScreen));
}

TEST_F(BoosterScreen, StaysUsableWithoutADocument) {
    bootGame();
    // The tag is left unclosed, so the document cannot be parsed. The screen then has no
    // objectives to show but must still take taps and close.
    substituteLevelDocument(1, "Test.xml", "<Level");
    windows().open(LoadingBoost::templatePath);
    tapButton("Power_8");
    tapButton("btn-close");
    EXPECT_TRUE(windows().empty());
}

TEST(RescueOffer, CostsMoreEachTimeAndGivingUpLosesTheLevel) {
    openBoard(board, oneMove + outOfReach);
    wallet().setCoins(12);
    makeMatch();
    waitFor("btn-rescue");
    // Runs the offer's countdown out. Reaching 0 does not withdraw the offer: the button still
    // works and takes the 12 coins.
    runFor(16);
    EXPECT_EQ(textOf("Timer_text"), "0");
    tapButton("btn-rescue");
    waitForBoard();
    EXPECT_EQ(moves().left(), 5);
    EXPECT_EQ(wallet().coins(), 0);

    // Takes back the five bought moves and ends the level directly, which brings the second offer
    // without playing on. Its price is 15, up from 12.
    moves().add(-5);
    endOfMove().lose();
    waitFor("btn-rescue");
    EXPECT_EQ(textOf("coin/Amount"), "15");
    pressBack();
    waitFor("LevelFailed");
    const LevelData& record = *gameData().levels.GetLevelData(testLevelNo);
    // One lost attempt, one rescue and 12 coins spent. The second offer was turned down, so
    // neither it nor its 15 coins may be counted.
    EXPECT_EQ(std::tie(record.LevelRetry, record.TotalRescueCount, record.TotalSpentCoins), std::tuple(1, 1, 12));
    EXPECT_FALSE(GamePlay::instance);
}

TEST(RescueOffer, AVideoBuysSecondsOnATimedLevelOnce) {
    // No move is made here: the 8 seconds simply run out and bring the offer.
    openBoard(board, tag("Mode", "Time") + tag("TotalTime", "8") + outOfReach);
    waitFor("Rescue_ad");
    tapButton("btn-video");
    // Polling catches the clock at the full three seconds, before it counts down again. When they
    // are gone too, the offer returns as Rescue, without a video button.
    ASSERT_TRUE(runUntil([] { return moves().left() == 3; }));
    waitFor("Rescue");
    EXPECT_EQ(moves().left(), 0);
    EXPECT_FALSE(isShown("btn-video"));
}

TEST(RescueOffer, ComesBackFromTheShopWithItsRecordOverAPausedLevel) {
    openBoard(board, oneMove + ordersText("6", "4"));
    // One coin short of the price of 12, so the button leads to the shop and must leave the 11
    // coins alone.
    wallet().setCoins(11);
    makeMatch();
    waitFor("btn-rescue");
    tapButton("btn-rescue");
    EXPECT_EQ(wallet().coins(), 11);
    EXPECT_FALSE(isShown("btn-rescue"));

    waitFor("ShopScreen");
    tapButton("btn-close");
    waitFor("ObjBox");
    EXPECT_TRUE(controller().isGamePaused);
    // The offer that returns from the shop has to show the counts recorded when the level ran out,
    // not empty boxes. The level itself is still on the screen stack, paused.
    EXPECT_EQ(textOf("objBg1/objCounter"), std::to_string(gamePlayController().lastOffer().objectives[0].objCounter));
    EXPECT_EQ(screens().PeekScreenName(), "GamePlay");
}

TEST(RescueOffer, CoinsBoughtOnTheWayPayForIt) {
    openBoard(board, oneMove + outOfReach);
    wallet().setCoins(0);
    makeMatch();
    waitFor("Rescue_ad");
    tapButton("btn-rescue");
    waitFor("ShopScreen");
    drive("tap Row-1/btn-buy\nwait 1\ntap btn-store-buy\nwait 6\ntap btn-ok");
    waitFor("Rescue_ad");
    EXPECT_TRUE(controller().isGamePaused);

    // The size of the pack does not matter, since the price is measured against what was bought.
    // It is still 12: the tap that could not be paid for did not raise it.
    const int bought = wallet().coins();
    tapButton("btn-rescue");
    waitForBoard();
    EXPECT_EQ(moves().left(), 5);
    EXPECT_EQ(wallet().coins(), bought - 12);
}

// The rescue's buttons tell the moves that they give in the words that the number asks for: in the language chosen
// before the rescue came, and in each one chosen while it shows. Romanian counts five and three with "mutări", and
// takes "de" only from twenty on.
TEST(RescueOffer, ItsButtonsCountTheMovesInTheWordsTheirNumberAsksFor) {
    // The Polish and Russian labels put the noun before the number, so the same form serves for
    // five and three.
    const struct {
        std::string_view language, coins, video;
    } shown[] = {
        {"RO", "+5 mutări", "+3 mutări"}, {"EN", "+5 moves", "+3 moves"}, {"FR", "+5 coups", "+3 coups"},
        {"DE", "+5 Züge", "+3 Züge"},     {"PL", "Ruchy +5", "Ruchy +3"}, {"RU", "Ходы +5", "Ходы +3"},
    };
    openBoard(board, oneMove + outOfReach);
    // Set before the offer exists, so that it is built in Romanian. The loop then repeats Romanian
    // and switches to the others while the offer is showing.
    drive(fmt::format("language {}", shown[0].language));
    makeMatch();
    waitFor("btn-rescue");
    for (const auto& [language, coins, video] : shown) {
        drive(fmt::format("language {}", language));
        EXPECT_EQ(textOf("btn-rescue/Label"), coins) << language;
        EXPECT_EQ(textOf("btn-video/Label"), video) << language;
    }
}

struct OpenOrders {
    std::string_view ids;
    bool tournament;
    std::vector<float> places;  // in world units, 96 design pixels
};

// GoogleTest finds this by its name and uses it to describe the row when a case fails.
void PrintTo(const OpenOrders& row, std::ostream* out) {
    *out << row.ids << (row.tournament ? " in a tournament" : "");
}

class RescueWell : public testing::TestWithParam<OpenOrders> {};

// The offer lines up the orders still open in its well at fixed places, a level tournament's offer at its own.
TEST_P(RescueWell, SetsTheOpenOrdersAtTheirPlaces) {
    const auto& [ids, tournament, places] = GetParam();
    // One piece of each order, as many as there are places: three places give "1,1,1".
    const std::string counts = fmt::format("{}", fmt::join(std::vector<std::string>(places.size(), "1"), ","));
    const std::string level = boardText(board, oneMove + ordersText(ids, counts));
    if (tournament) {
        bootGame();
        // The folder object ends with this block, so the drive call below has to read the level
        // before then.
        const TemporaryFolder folder;
        ASSERT_TRUE(replaceFile(folder.path() / "Level.xml", level));
        drive(fmt::format("progress 40\ntutorials off\ntournament level 10\nlevel 1 {}\nsettle",
                          (folder.path() / "Level.xml").string()));
    } else {
        openLevel(level);
    }
    // The match of 1s must leave these orders open, since the checks below expect a box for each
    // of them.
    makeMatch();
    waitFor("btn-rescue");
    ASSERT_EQ(isShown("LevelTournament_10_Rescue") || isShown("LevelTournament_10_Rescue_ad"), tournament);
    // Goes through the four boxes even when fewer are in use. With two orders, boxes 1 and 2 must
    // stand and boxes 3 and 4 must be absent.
    for (std::size_t box = 0; box < 4; ++box) {
        const Ref<Object> shown = Object::findActive(fmt::format("ObjectiveContainer/objBg{}", box + 1));
        ASSERT_EQ(bool(shown), box < places.size()) << "box " << box + 1;
        // Places are in world units and positions in design pixels, so 0.7 is expected at 0.7 * 96
        // = 67.2.
        if (shown) EXPECT_NEAR(shown->position.x, places[box] * designPixelsPerUnit, 0.01f) << "box " << box + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Rescue, RescueWell,
                         testing::Values(OpenOrders{"20", false, {0}}, OpenOrders{"20,21", false, {-0.7f, 0.7f}},
                                         OpenOrders{"20,21,23", false, {-1.1f, 0, 1.1f}},
                                         OpenOrders{"20,21,23,25", false, {-1.3f, -0.4f, 0.4f, 1.3f}},
                                         OpenOrders{"20,21", true, {-1, 1}},
                                         OpenOrders{"20,21,23", true, {-1.5f, 0, 1.5f}},
                                         OpenOrders{"20,21,23,25", true, {-1.5f, -0.5f, 0.5f, 1.5f}}),
                         [](const auto& row) {
                             // The number of orders alone would occur twice, and GoogleTest needs
                             // distinct names: two orders give "2" and "Tournament2".
                             return fmt::format("{}{}", row.param.tournament ? "Tournament" : "",
                                                row.param.places.size());
                         });

TEST(LevelFailedScreen, ShowsNothingOfTheLevelBefore) {
    // The three failures follow each other in one running game, so anything a screen leaves behind
    // would show up in the next one.
    const auto fail = [](const std::string& settings, LevelFailedCase why, std::vector<objectiveStatus> objectives) {
        buildBoard(board, settings);
        outcome().levelFailedCase = why;
        gamePlayController().OnLevelFailed({.levelNo = testLevelNo, .objectives = std::move(objectives)});
        waitFor("LevelFailed");
    };
    const auto leave = [] {
        screens().DespawnUIScreen(Object::findActive(screens().PopScreeen()));
        runFor(4);
    };

    fail(outOfReach, LevelFailedCase::RanOut, {{"jam", 0, true}, {"objKey", 2}});
    EXPECT_TRUE(isShown("objBg1/done"));
    leave();

    // One open objective after a screen with two, the first of them done. A leftover tick or
    // second box would appear here.
    fail(outOfReach, LevelFailedCase::NoShuffle, {{"jam", 7}});
    EXPECT_EQ(textOf("objBg1/objCounter"), "7");
    EXPECT_FALSE(isShown("objBg1/done") || isShown("objBg2"));
    leave();

    // A boss level reports no objectives, so the boss takes the place of the box that the two
    // screens before had shown.
    fail(tag("Objectives", "False,False,False,False,False,False,True") + tag("bossAttackInterval", "0") +
             tag("bossHealth", "100"),
         LevelFailedCase::NoShuffle, {});
    EXPECT_TRUE(isShown("BossMode/Boss"));
    EXPECT_FALSE(isShown("ObjBox"));
}

// The failed screen sets what the level asked for at its places in the well, done or not, by how many there were.
TEST(LevelFailedScreen, SetsTheObjectivesAtTheirPlaces) {
    // The entry at index n holds the places for n + 1 objectives; the last one, -1.5 to 1.5, means
    // -144 to 144 design pixels.
    const std::vector<std::vector<float>> placesByCount{{0}, {-1, 1}, {-1.5f, 0, 1.5f}, {-1.5f, -0.5f, 0.5f, 1.5f}};
    for (const std::vector<float>& places : placesByCount) {
        std::vector<objectiveStatus> objectives(places.size(), {"jam", 3});
        // The first objective is done and the others are open, so a screen that left out the done
        // ones would have a box missing or out of place.
        objectives.front() = {"jam", 0, true};
        buildBoard(board, outOfReach);
        gamePlayController().OnLevelFailed({.levelNo = testLevelNo, .objectives = std::move(objectives)});
        waitFor("LevelFailed");
        for (std::size_t box = 0; box < places.size(); ++box) {
            const Ref<Object> shown = Object::findActive(fmt::format("ObjectiveContainer/objBg{}", box + 1));
            ASSERT_TRUE(shown) << places.size() << " objectives, box " << box + 1;
            EXPECT_NEAR(shown->position.x, places[box] * designPixelsPerUnit, 0.01f)
                << places.size() << " objectives, box " << box + 1;
        }
        screens().DespawnUIScreen(Object::findActive(screens().PopScreeen()));
        runFor(4);
    }
}

TEST(LevelCompleteScreen, BlastPointsCountOnlyOnTheNewestLevelOfTheTrackPlayed) {
    tournamentTimer().TournamentRemainingTime = 100;
    buildBoard(board);
    session().LevelNo = 1;
    // Level 1 is the newest on the special track as well. A screen that compared with that track
    // instead of the one played would wrongly show the container.
    ASSERT_EQ(profile().SpecialModeLastUnlockedLevel, 1);
    gamePlayController().OnLevelCompleted({.levelNo = 1, .score = 10, .ratings = 1});
    waitFor("design_box");
    EXPECT_FALSE(isShown("BlastContainer"));
}

TEST(LevelCompleteScreen, RetryPlaysTheLevelAgainThroughTheBoosterScreen) {
    openBoard(board, withinReach);
    drive("pref BoostHelpDone int 1\npref WatchVideoHelp int 1");
    makeMatch();
    waitFor("btn-next");
    // Calls the handler itself rather than tapping a button.
    Object::findActive("LevelComplete")->get<LevelComplete>().OnRetryClick();
    runFor(4);
    tapButton("btn-play");
    waitForBoard();
    // A second GamePlay in this list would mean that the won level had been kept beneath the
    // replay.
    EXPECT_THAT(screens().names(), ElementsAre("MainScreen", "EpisodeScreen", "GamePlay"));
}

// The first win of the map's last level congratulates the player on winning every level, and a replay does not.
TEST(LevelCompleteScreen, TheFirstWinOfTheLastLevelCongratulatesThePlayer) {
    bootGame();
    const int last = levelCount(LevelTrack::Normal);
    drive(fmt::format("progress {}\ntutorials off", last));
    const TemporaryFolder folder;
    const std::filesystem::path document = folder.path() / "Test.xml";
    ASSERT_TRUE(replaceFile(document, boardText(board, withinReach)));
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first win" : "replay");
        drive(fmt::format("level {} {}", last, document.string()));
        waitForBoard();
        makeMatch();
        waitFor("design_box");
        // Leaves time for the popup to appear. The replay needs the same wait, or its absence
        // would prove nothing.
        drive("wait 4");
        EXPECT_EQ(isShown("p_GameComplete"), first) << testing::PrintToString(windows().names());
        drive("close");
    }
}

// The map does not exist yet when level 1 is played for the first time.
TEST(FirstSession, LosingRetryingAndWinningLeadOnAndAreKept) {
    // Has to run before the tap that leads to the level, because the booster screen and the board
    // both work from this document.
    const auto playNext = [](int level, const std::string& settings) {
        substituteLevelDocument(level, "Test.xml", boardText(board, oneMove + settings));
    };
    const auto playFromBoosterScreen = [](std::string_view title) {
        waitFor(boostScreen);
        EXPECT_EQ(textOf("Loading_indicator_boost/PopupBox/background/img-TitleBox/txt-Title"), title);
        tapButton("btn-play");
        waitForBoard();
    };
    tutorialSwitches().showHelp = false;
    bootGame();
    playNext(1, outOfReach);
    // This first start goes straight to the board, with no booster screen between. The retry and
    // level 2 do pass through it.
    tapButton("btn-play");
    waitForBoard();
    makeMatch();
    waitFor("btn-rescue");
    tapButton("btn-close");
    waitFor("LevelFailed");

    playNext(1, withinReach);
    tapButton("btn-retry");
    playFromBoosterScreen("Level 1");
    makeMatch();
    waitFor("btn-next");
    const int score = gameData().levels.GetLevelData(1)->LevelScore;
    EXPECT_EQ(textOf("txt-scoreValue"), groupDigits(score));
    EXPECT_TRUE(isShown("Star/star2"));
    EXPECT_FALSE(isShown("Star/star3"));

    playNext(2, withinReach);
    tapButton("btn-next");
    playFromBoosterScreen("Level 2");
    EXPECT_THAT(screens().names(), ElementsAre("MainScreen", "EpisodeScreen", "GamePlay"));
    EXPECT_FALSE(isShown("EpisodeScreen"));
    // A start costs a life and a win gives one back: 4 after the first start, 3 after the retry, 4
    // after the win, 3 after starting level 2.
    EXPECT_EQ(lives().Energy(), 3);

    // Reads the record again after a relaunch, so it must have been stored. The single retry is
    // the attempt lost before the win.
    EXPECT_EQ(relaunch().levels.GetLevelData(1)->LevelScore, score);
    EXPECT_EQ(gameData().levels.GetLevelData(1)->LevelRetry, 1);
    EXPECT_EQ(profile().LastUnlockedLevel, 2);
}

}  // namespace
}  // namespace puffmere
