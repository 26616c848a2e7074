// The driver's commands for a level.
#include <fstream>

#include "bot/attempts.h"
#include "engine/core/paths.h"
#include "platform/local_device.h"
#include "support/board_fixture.h"
#include "support/drive.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// The only match is the first two cells swapped; a stripe stands at the bottom right.
constexpr std::string_view quiet = "1 2 1 1 3 / 3 4 5 2 4 / 5 1 3 4:43 5 / 2 ~ 5 1 2|";

class BoardCommands : public testing::Test {
protected:
    // The temporary stream closes at the end of its statement, so the file is whole before the
    // driver reads it. Its name holds a space and goes into the command unquoted, so the command
    // must take the rest of the line as the path.
    std::string levelCommand(const std::string& document) const {
        std::ofstream(folder_.path() / "a level.xml") << document;
        return fmt::format("level {} {}\n", testLevelNo, (folder_.path() / "a level.xml").string());
    }
    // The level command ends its own line, which leaves "settle" as a command by itself. A second
    // call in one test overwrites the file and starts the level afresh, whatever the first one
    // left on the screen.
    void enter(const std::string& document) const {
        drive("pref HelpPowerComboNormal int 1\nprogress 600\n" + levelCommand(document) + "settle");
    }

    TemporaryFolder folder_;
};

TEST_F(BoardCommands, TouchAndDescribeTheBoardInEitherOrientation) {
    for (const char* size : {"resize 640 960", "resize 1280 720"}) {
        drive(size);
        enter(boardText(quiet, ordersText("0", "50")));
        Json board = drive("board");
        // The rectangle depends on the window's size, so it is dropped and the rest of the cell
        // compared whole.
        board["cells"][2][3].erase("rect");
        EXPECT_EQ(board["cells"][2][3], Json::parse(R"({"code":43,"kind":0,"colour":4,"values":{}})"));
        // A cell's rectangle is where a touch reaches it.
        const Json stripe = board["cells"][3][4]["rect"];
        // The four numbers are left, top, width and height; the touch goes to the middle, at left
        // plus half the width and top plus half the height.
        ASSERT_EQ(stripe.size(), 4);
        drive(fmt::format("touch {} {}\nsettle", stripe[0].get<int>() + stripe[2].get<int>() / 2,
                          stripe[1].get<int>() + stripe[3].get<int>() / 2));
        EXPECT_EQ(drive("board")["moves"], 24) << "the stripe was fired";
        // This gives back the move that the stripe took. The checks just below still read the
        // answer taken before the touch.
        enter(boardText(quiet, ordersText("0", "50")));
        EXPECT_TRUE(board["cells"][3][1]["kind"].is_null());
        EXPECT_EQ(board["objectives"], Json::parse(R"([{"name":"blue","left":50}])"));
        EXPECT_EQ(board["time"], -1);

        // Swapping the 3 and the 4 that begin row 1 makes no match, so all 25 moves remain.
        // Swapping the 1 and the 2 that begin row 0 gives 2 1 1 1, a match that costs one, and
        // firing the stripe costs another.
        EXPECT_EQ(drive("swipe 1 0 1 1\nsettle\nboard")["moves"], 25);
        EXPECT_EQ(drive("swipe 0 0 0 1\nsettle\nboard")["moves"], 24);
        EXPECT_EQ(drive("tap-cell 3 4\nsettle\nboard")["moves"], 23);
        // The rows run from 0 to 3, so row 4 is refused.
        EXPECT_FALSE(driver::run("tap-cell 4 0")["ok"]);
        // This answer counts the moves that autoplay made, not those left, which were 23 before
        // it.
        EXPECT_EQ(drive("autoplay 2")["moves"], 2);
    }
}

TEST_F(BoardCommands, ALevelIsEnteredFromAnyEndAndReportedAfterIt) {
    // One move and no target that it could reach end the level lost, with a popup still open; the
    // next level is entered over that popup.
    enter(boardText(quiet, tag("NoOfMoves", "1")));
    EXPECT_EQ(drive("autoplay")["outcome"], "lost");
    EXPECT_FALSE(drive("state")["popups"].empty()) << "the rescue stays on offer";

    // The level command must get in without any energy left.
    drive("pref Energy int 0");
    enter(boardText(quiet, tag("TargetScore", "10")));
    EXPECT_EQ(drive("autoplay")["outcome"], "won");
    EXPECT_EQ(drive("state")["screens"].back(), "LevelComplete");
    EXPECT_EQ(drive("board")["stars"], 3);

    // This time the way in starts from the LevelComplete screen, and the exact list of screens
    // shows that it does not stay underneath.
    enter(boardText(quiet));
    EXPECT_THAT(drive("state")["screens"], ElementsAre("MainScreen", "EpisodeScreen", "GamePlay"));
    EXPECT_EQ(drive("board")["outcome"], "playing");
}

// A skipped finale fires nothing, so its tune never starts.
TEST_F(BoardCommands, AutoplayTapsThroughAFinaleWhenToldToSkip) {
    // The run without the skip is the control: it shows that the tune is heard when the finale
    // plays out.
    for (const bool skips : {false, true}) {
        enter(boardText(quiet, tag("TargetScore", "10")));
        ASSERT_EQ(drive("autoplay decided")["outcome"], "won");
        // The answer is dropped on purpose: asking here keeps the sounds of the play before the
        // finale out of the next answer.
        drive("sounds");
        drive(skips ? "autoplay skip" : "settle");
        EXPECT_EQ(drive("state")["screens"].back(), "LevelComplete");
        const std::string played = drive("sounds")["played"].dump();
        EXPECT_EQ(played.find("levelCompleteStart") == std::string::npos, skips) << played;
    }
}

TEST_F(BoardCommands, AutoplayFailsOnABrokenBoard) {
    enter(boardText(quiet));
    // Only the piece's object is hidden and its cell still holds it, a mismatch that autoplay must
    // report instead of playing on.
    pieceAt(1, 1)->setVisible(false);
    EXPECT_THAT(driver::run("autoplay").value("error", ""), testing::HasSubstr("cell 1_1: its piece is hidden"));
}

TEST_F(BoardCommands, RepeatAnAttemptOfTheBot) {
    const std::string document =
        boardText(". . . . . . / . . . . . . / . . . . . . / . . . . . . / . . . . . .", tag("NoOfMoves", "8"));
    int score = 0;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    // The attempt's 5 is the seed that the driver is given below, and both play the same document,
    // so the two scores must agree.
    bot::playAll(
        1, [&](std::size_t) { return bot::Attempt{testLevelNo, driver::LevelFile{"Test.xml", document}, 5}; }, 1,
        [&](std::size_t, const bot::Verdict& verdict) { score = verdict.score; });
    EXPECT_EQ(std::filesystem::temp_directory_path(), temporary) << "the folders of the tests after it move";
    // The bot plays offline, as `puffmere-drive --offline` does.
    DevicePort::local().reachable = false;
    // The seed comes before the level, so that the filling of the empty cells already draws from
    // it.
    EXPECT_EQ(drive("pref HelpPowerComboNormal int 1\nprogress 600\nseed 5\n" + levelCommand(document) +
                    "autoplay\nboard")["score"],
              score);
}

}  // namespace
}  // namespace puffmere
