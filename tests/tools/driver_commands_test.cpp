// The driver's touches, and what it shows and sets beside the board.
#include <fstream>

#include "core/sound_switches.h"
#include "drive/finger.h"
#include "engine/core/paths.h"
#include "engine/storage/preferences.h"
#include "platform/local_ad_network.h"
#include "save/game_data_manager.h"
#include "services/adverts/ad_controller.h"
#include "support/board_fixture.h"
#include "support/drive.h"

namespace puffmere {
namespace {

using testing::HasSubstr;

// The stream is a temporary, so the file is flushed and closed by the end of its statement, before
// the path is handed out. A second call on the same folder overwrites the first document.
std::string levelFile(const TemporaryFolder& folder, const std::string& document) {
    std::ofstream(folder.path() / "a level.xml") << document;
    return (folder.path() / "a level.xml").string();
}

// The rect holds left, top, width and height, and the halves are whole-number divisions: [10, 20,
// 41, 40] gives the point (30, 40). The cells are indexed row first, while the point has x first.
Vec2 cellCentre(const Json& board, CellPos cell) {
    const Json& rect = board["cells"][cell.row][cell.column]["rect"];
    return Vec2(rect[0].get<int>() + rect[2].get<int>() / 2, rect[1].get<int>() + rect[3].get<int>() / 2);
}

// Level 3's lesson asks for one swap, and its speech box lies over some of the board.
TEST(DriverCommands, SwipesAndDragsFailAndTouchNothingWhereSomethingElseTakesTheTouch) {
    const Json board = drive("progress 3\nlevel 3\nsettle\nboard");
    const std::string box = "GamePlay/helpNewCombinations/Speech/CombinationsBox";
    std::optional<CellPos> covered;
    // The search stops at the first covered cell in row order. It leaves out the last column
    // because the swipe below needs a neighbour to the right.
    for (int row = 0; row < board["rows"] && !covered; ++row) {
        for (int column = 0; column + 1 < board["columns"] && !covered; ++column)
            if (driver::widgetAt(cellCentre(board, {row, column})).starts_with(box)) covered = CellPos{row, column};
    }
    // Going on without a covered cell would dereference an empty optional.
    ASSERT_TRUE(covered);
    const auto [row, column] = *covered;
    EXPECT_THAT(driver::run(fmt::format("swipe {} {} {} {}", row, column, row, column + 1)).value("error", ""),
                HasSubstr(fmt::format("cell {} {} is covered by {}", row, column, box)));
    // The same move again, given as screen points instead of cells: the refusal must still name
    // the cell that the drag starts on.
    const Vec2 from = cellCentre(board, *covered), to = cellCentre(board, {row, column + 1});
    EXPECT_THAT(driver::run(fmt::format("drag {} {} {} {} 0.1", from.x, from.y, to.x, to.y)).value("error", ""),
                HasSubstr(fmt::format("cell {} {} is covered by {}", row, column, box)));
    // Settling first gives any move that did slip through time to change the cells, so that the
    // comparison with the first snapshot would show it.
    EXPECT_EQ(drive("settle\nboard")["cells"], board["cells"]) << "nothing was touched";
    drive("drag 5 5 50 5 0.1");  // off the board, whatever takes it
}

// A press closes the screen to touches for a moment, as an arriving screen does.
TEST(DriverCommands, ATapWaitsUntilTheScreenTakesTouches) {
    drive("progress 30\nwait 2\npopup Settings_Common\nwait 1");
    const bool before = sounds().isSoundEnabled();
    // No wait stands between the taps, so the second has to do its own waiting. Two flips bring
    // the switch back to where it was, whatever that was; if just one tap acted, it would end up
    // reversed.
    drive("tap btn-sound\ntap btn-sound\nwait 1");
    EXPECT_EQ(sounds().isSoundEnabled(), before) << "both taps acted";
}

// A button under a popup is listed with what covers it.
TEST(DriverCommands, CoveredButtonsAreListedWithWhatCoversThem) {
    drive("progress 30\nepisode normal\ntap LevelContainer/Level-30\nwait 2");
    const Json buttons = drive("ui")["buttons"];
    // Looks a button up by the end of its path and takes the first that fits. With no match it
    // returns a null Json, which the callers have to rule out before they trust what they read
    // from it.
    const auto find = [&](std::string_view end) {
        const auto found = std::ranges::find_if(
            buttons, [&](const Json& button) { return button["path"].get<std::string>().ends_with(end); });
        return found == buttons.end() ? Json() : *found;
    };
    const Json level = find("LevelContainer/Level-29");
    // Calling value() on a null Json throws, so a missing button stops the test here and prints
    // the whole list.
    ASSERT_TRUE(level.is_object()) << buttons.dump();
    EXPECT_THAT(level.value("covered", ""), testing::StartsWith("UICanvas/Loading_indicator_boost"));
    // The booster screen's lesson points at a power, and covers the rest of the screen until it is done.
    EXPECT_THAT(find("ButtonContainer/btn-play").value("covered", ""), testing::EndsWith("/HelpContainer"));
    const Json power = find("PowerContainer/Power_8");
    // A null Json contains no key, so without this check a button that is not listed at all would
    // pass as uncovered.
    ASSERT_TRUE(power.is_object()) << buttons.dump();
    EXPECT_FALSE(power.contains("covered"));
}

// The running tutorial's fields that the board's rules read, by their names.
// An owned product's cover lies over its price, which the player does not see; the cover's own word shows.
TEST(DriverCommands, ACoveredTextIsListedWithWhatCoversIt) {
    // The product is marked as owned before the script opens the shop, so the popup comes up with
    // the purchase already made.
    gameData().game.setGameDataField(GameField::DoubleBalloonsInApp, 1);
    const Json texts = drive("progress 23\nlevel 23\nsettle\npopup ShopScreen_gameplay\nwait 1\nui")["texts"];
    const auto find = [&](std::string_view end) {
        const auto found = std::ranges::find_if(
            texts, [&](const Json& text) { return text["path"].get<std::string>().ends_with(end); });
        return found == texts.end() ? Json() : *found;
    };
    const Json price = find("Container_1/btn-buy-balloons/txt-price"), owned = find("Container_1/disabled_BG/Text");
    ASSERT_TRUE(price.is_object() && owned.is_object()) << texts.dump();
    EXPECT_THAT(price.value("covered", ""), testing::EndsWith("Container_1/disabled_BG"));
    EXPECT_FALSE(owned.contains("covered")) << owned.dump();
    EXPECT_FALSE(find("Container_2/btn-buy-time/txt-price").contains("covered"));
}

TEST(DriverCommands, TheLessonAnswersWhatTheBoardsRulesKnowOfIt) {
    // The level is settled before the question, so that its lesson is already running when the
    // fields are read.
    drive("progress 1\nlevel 1\nsettle");
    const Json lesson = drive("lesson");
    EXPECT_EQ(lesson["name"], "helpNewStripe");
    EXPECT_TRUE(lesson["fields"]["helpLevel"]);
    EXPECT_TRUE(lesson["fields"]["helpIsOn"]);
    EXPECT_FALSE(lesson["fields"]["skipHelp"]);
    EXPECT_FALSE(lesson["fields"]["teachingComboPower"]);
}

// Its box and buttons grow in first: a touch then meets nothing.
TEST(DriverCommands, ATapWaitsForTheBoosterScreenToArrive) {
    // Nothing waits between the tap on the level and the tap on btn-play: the second tap itself
    // must hold back until the button can be touched. The wait at the end is for the board to
    // arrive.
    drive("progress 30\nepisode normal\ntap LevelContainer/Level-30\ntap btn-play\nwait 4");
    EXPECT_EQ(drive("state")["screens"].back(), "GamePlay");
}

// The map offers its popups one at a time: closing the first lets the next one come, by itself.
TEST(DriverCommands, ClosingAPopupOnTheMapLetsTheNextOneCome) {
    const Json arrived = drive("progress 30\nsettle\ntap btn-play\nsettle\nstate");
    ASSERT_FALSE(arrived["popups"].empty()) << "the map offers something on arrival";
    // After the close the script only waits, so a popup found now was brought by the map and not
    // by a command.
    const Json next = drive("close\nwait 5\nstate");
    ASSERT_FALSE(next["popups"].empty()) << "the next popup in line came";
    // A list that is merely not empty could still be the first popup; the two lists must differ.
    EXPECT_NE(next["popups"], arrived["popups"]);
}

TEST(DriverCommands, SettlingNamesAnAdvertThatOnlyItsCloseButtonEnds) {
    drive("progress 30\nlevel 30\nsettle");
    // Set before the video starts, and long enough, at more than 27 hours, that it does not run
    // out while the driver settles.
    AdPort::local().videoSeconds = 100000;
    ASSERT_TRUE(ads().ShowRewardedVideo(AdPlacement::Other));
    // Settling returns and names the advert as what it came to rest on, instead of waiting for it
    // to end.
    EXPECT_EQ(drive("settle")["rest"], "advert");
    AdPort::local().close(AdFormat::Video);
    EXPECT_NE(drive("settle")["rest"], "advert");
}

TEST(DriverCommands, TheBossIsReported) {
    const TemporaryFolder folder;
    const std::string boss = tag("Objectives", "False,False,False,False,False,False,True,False") +
                             tag("bossAttackInterval", "2") + tag("bossHealth", "100") + tag("ColorForBossHit", "7") +
                             tag("bossSurprise", "17") + tag("bossSurpriseProb", "100");
    // No level has been entered yet, so the command has no boss to report and must fail.
    EXPECT_FALSE(driver::run("boss")["ok"]);
    drive(fmt::format("progress 600\ntutorials off\nlevel 600 {}\nsettle",
                      levelFile(folder, boardText("1 2 1 3 / 3 1 4 5 / 4 5 6 7 / 2 3 5 6", boss))));
    const Json report = drive("boss");
    EXPECT_EQ(report["mode"], "first");
    EXPECT_EQ(report["health"], 100);
    EXPECT_EQ(report["fullHealth"], 100);
    EXPECT_EQ(report["stunned"], 0);
    EXPECT_EQ(report["attackInterval"], 2);
    EXPECT_EQ(report["nextAttack"], 2);
    // The swipe swaps the 2 at (0, 1) with the 1 below it, so the top row becomes 1 1 1 3 and
    // matches. That one move takes the countdown from 2 to 1.
    EXPECT_EQ(drive("swipe 0 1 1 1\nsettle\nboss")["nextAttack"], 1);
}

TEST(DriverCommands, EachAdditionToTheScoreIsReportedWithItsCause) {
    const TemporaryFolder folder;
    // The closing awards command empties the list, so the next request returns just what the swipe
    // earned.
    drive(fmt::format("progress 600\ntutorials off\nlevel 600 {}\nsettle\nawards",
                      levelFile(folder, boardText("1 2 1 1 3 / 3 4 5 2 4 / 5 1 3 4 5"))));
    // The top row 1 2 1 1 3 becomes 2 1 1 1 3, a line of three in columns 1 to 3.
    const Json awards = drive("swipe 0 0 0 1\nsettle\nawards")["awards"];
    ASSERT_FALSE(awards.empty());
    // Pieces that fall in may match again and add awards of their own. The sum against the board's
    // score holds however many there are; only the first award's cause is known beforehand.
    int total = 0;
    for (const Json& award : awards) total += award["points"].get<int>();
    EXPECT_EQ(total, drive("board")["score"]);
    EXPECT_EQ(awards[0]["cause"], "rewardLineOfThree");
    // The expected text ends at the colon, so whatever follows the file name can change without
    // breaking the test.
    EXPECT_THAT(awards[0]["where"].get<std::string>(), HasSubstr("board/matching/swap_matches.cpp:"));
    EXPECT_TRUE(drive("awards")["awards"].empty()) << "only since last asked";
}

TEST(DriverCommands, AnalyticsAndRemindersAreReported) {
    drive("progress 30\nlevel 30");
    const Json reports = drive("analytics")["reports"];
    const auto levelStart = std::ranges::find_if(reports, [](const Json& r) { return r["name"] == "level_start"; });
    // Other reports may stand before this one, hence the search by name; the iterator must not be
    // dereferenced if nothing was found.
    ASSERT_NE(levelStart, reports.end()) << reports.dump();
    EXPECT_EQ((*levelStart)["kind"], "event");
    // The whole object is compared, so an extra parameter fails the test as surely as a missing
    // one.
    EXPECT_EQ((*levelStart)["parameters"], Json::parse(R"({"level":30,"level_name":"Level_30"})"));
    EXPECT_GT((*levelStart)["frame"], 0);
    EXPECT_TRUE(drive("analytics")["reports"].empty()) << "only since last asked";

    drive("lives 2\npause");
    // The reminders are read while the game is paused and kept in a copy, so the checks below
    // still see that state after the game resumes.
    const Json reminders = drive("notifications");
    drive("resume");
    ASSERT_FALSE(reminders["scheduled"].empty());
    EXPECT_THAT(reminders["scheduled"][0]["callbackData"].get<std::string>(), HasSubstr("ENERGY"));
    EXPECT_GT(reminders["scheduled"][0]["delaySeconds"], 0);
    EXPECT_THAT(reminders["topics"], testing::Contains("default"));
}

TEST(DriverCommands, StocksRewardsLivesAndPreferencesAreSet) {
    const Json state = drive("progress 30\npowers 2 7\ngrant Coin_50,Swap_2\nlives 9\nstate");
    // The 7 from the powers command and the 2 from Swap_2 make 9: the grant adds to the stock and
    // does not replace it. In the same way 65 coins are the 50 granted on top of 15.
    EXPECT_EQ(state["powers"]["2"], 9);
    EXPECT_EQ(state["coins"], 65);
    EXPECT_EQ(state["lives"], 9);
    EXPECT_EQ(drive("lives 0\nstate")["lives"], 0);
    // The default is true, so an answer without an "ok" field fails the test instead of passing
    // for a refusal.
    EXPECT_FALSE(driver::run("grant Diamond_5").value("ok", true));
    EXPECT_FALSE(driver::run("powers 99 1").value("ok", true));

    // A deleted preference reads as null, not as its last value or zero.
    EXPECT_TRUE(drive("pref Name int 3\npref Name delete\npref Name")["value"].is_null());
    // Turning the tutorials off can be seen in the stored preferences: both lesson entries below
    // read 1 after it.
    drive("tutorials off");
    EXPECT_EQ(drive("pref HelpPowerComboNormal")["value"], 1);
    EXPECT_EQ(drive("pref BoostHelpDone")["value"], 1);
}

TEST(DriverCommands, ObjectsAndControlsAreShownInBothUnits) {
    drive("progress 30\nlevel 30\nsettle");
    const Json buttons = drive("ui")["buttons"];
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(buttons[0]["world"].size(), 4);

    const Json tree = drive("tree 3 GamePlay")["tree"];
    // The vector serves as the queue of a breadth-first walk and grows while it is read, so the
    // loop goes by index; push_back could invalidate an iterator.
    std::vector<Json> nodes{tree};
    bool sprite = false, rect = false, animator = false;
    for (size_t index = 0; index < nodes.size(); ++index) {
        // The sprite and its order must be on the same node, while the rect and the animator may
        // come from different ones.
        sprite |= nodes[index].contains("sprite") && nodes[index].contains("order");
        rect |= nodes[index].contains("rect");
        animator |= nodes[index].contains("animator");
        // value() returns a copy of the children, or an empty array for a leaf, so the loop does
        // not depend on nodes while push_back moves its elements.
        for (const Json& child : nodes[index].value("children", Json::array())) nodes.push_back(child);
    }
    EXPECT_TRUE(sprite && rect && animator) << tree.dump();
}

TEST(DriverCommands, TheGameRunsAsTheVersionItIsTold) {
    const TemporaryFolder data;
    const auto answers =
        driveProgram(data.path(), "progress 30\nwait 2\npopup Settings_Common\nwait 1\nui", "--version-name 9.8.7");
    // There is one answer for each of the five commands, and the last, at index 4, is the ui
    // listing read below.
    ASSERT_EQ(answers.size(), 5);
    bool shown = false;
    // Only the end of the text is compared, so a label may stand before the version.
    for (const Json& text : answers[4]["texts"]) shown |= text["text"].get<std::string>().ends_with("9.8.7");
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace puffmere
