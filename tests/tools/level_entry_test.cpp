// The driver's way into a level, and what it reports of one: both must be what a player meets.
#include <fstream>

#include "board/help_state.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "map/episode_screen_manager.h"
#include "support/board_fixture.h"
#include "support/drive.h"

namespace puffmere {
namespace {

using testing::HasSubstr;

// The only match is the first two cells swapped.
constexpr std::string_view quiet = "1 2 1 1 3 / 3 4 5 2 4 / 5 1 3 4 5";

class DriverLevels : public testing::Test {
protected:
    std::string file(const std::string& name, const std::string& document) const {
        std::ofstream(folder_.path() / name) << document;
        return (folder_.path() / name).string();
    }
    std::string level(int number, const std::string& document, const std::string& name = "a level.xml") const {
        return fmt::format("level {} {}", number, file(name, document));
    }

    TemporaryFolder folder_;
};

bool anyCellHolds(const Json& board, const Json& kind) {
    for (const Json& row : board["cells"])
        for (const Json& cell : row)
            if (cell["kind"] == kind) return true;
    return false;
}

TEST_F(DriverLevels, ARefusedDocumentFailsWithTheReadersReasonOverTheMap) {
    drive("progress 600");
    const Json answer = driver::run(level(600, boardText(". . . . .", coloursText("9", {"0"}))));
    EXPECT_FALSE(answer["ok"]);
    EXPECT_THAT(answer.value("error", ""),
                HasSubstr("a level.xml: ColorToDisplay/Probability[1]: lets no colour fall"));
    const Json state = drive("settle\nstate");
    EXPECT_EQ(state["screens"].back(), "EpisodeScreen");
    EXPECT_FALSE(state["popups"].empty()) << "the game says that the level is unavailable";

    // The next level is entered at once, while the message is still on its way out.
    const Json next = drive("tap btn-ok\n" + level(600, boardText(quiet)) + "\nstate");
    EXPECT_EQ(next["screens"].back(), "GamePlay");
}

// Before the level that teaches it, a five in a line makes no butterfly: a rule that looks at the map beneath.
TEST_F(DriverLevels, ALevelIsEnteredFromTheMapAsAPlayerEntersIt) {
    constexpr int teachesButterflies = 4;
    drive("progress 3\n" + level(teachesButterflies - 1, boardText("2 3 1 4 5 / 1 1 2 1 1 / 3 4 5 2 3")));
    EXPECT_TRUE(EpisodeScreenManager::instance) << "the map was built";
    EXPECT_EQ(drive("state")["screens"], Json::parse(R"(["MainScreen","EpisodeScreen","GamePlay"])"));

    EXPECT_EQ(drive("settle")["rest"], "lesson");
    const Json board = drive("tap btnPurple\nsettle\nswipe 0 2 1 2\nsettle\nboard");
    EXPECT_EQ(board["moves"], 24);
    EXPECT_FALSE(anyCellHolds(board, number(PieceKind::Butterfly)));
}

// The lesson is left out, and the rule that the map's level number sets still holds.
// A script learns what the map offered and the driver closed to go on, rather than finding it gone.
TEST_F(DriverLevels, SaysWhatTheMapOfferedOnArrivalAndWasClosed) {
    const Json entered = drive("progress 30\nlevel 5");
    EXPECT_THAT(entered["closed"], testing::Contains("FreeGiftRewardPopup"));
    const Json shown = drive("episode normal");
    ASSERT_TRUE(shown["closed"].is_array());
    EXPECT_EQ(drive("state")["popups"], Json::array());
}

TEST_F(DriverLevels, WithTutorialsOffALevelTeachesNothingAndKeepsItsRules) {
    drive("progress 3\ntutorials off\n" + level(3, boardText("2 3 1 4 5 / 1 1 2 1 1 / 3 4 5 2 3")));
    EXPECT_EQ(drive("settle")["rest"], "board");
    const Json board = drive("swipe 0 2 1 2\nsettle\nboard");
    EXPECT_TRUE(board["tutorial"].is_null());
    EXPECT_EQ(board["moves"], 24);
    EXPECT_FALSE(anyCellHolds(board, number(PieceKind::Butterfly)));
    EXPECT_TRUE(tutorialSwitches().showHelp);
}

int emptyCells(const Json& board) {
    int empty = 0;
    for (const Json& row : board["cells"])
        empty += static_cast<int>(std::ranges::count(row, Json(), [](const Json& cell) { return cell["kind"]; }));
    return empty;
}

// Swaps of two plain balloons that line up three of a colour, as the board stands.
std::vector<std::pair<CellPos, CellPos>> matchingSwaps(const Json& board) {
    const int rows = board["rows"], columns = board["columns"];
    const auto colour = [&](const std::map<CellPos, int>& swapped, CellPos cell) -> std::optional<int> {
        if (const auto found = swapped.find(cell); found != swapped.end()) return found->second;
        if (cell.row < 0 || cell.column < 0 || cell.row >= rows || cell.column >= columns) return std::nullopt;
        const Json& piece = board["cells"][cell.row][cell.column];
        return piece["kind"] == 0 ? std::optional(piece["colour"].get<int>()) : std::nullopt;
    };
    std::vector<std::pair<CellPos, CellPos>> swaps;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            for (const CellPos step : {CellPos{0, 1}, CellPos{1, 0}}) {
                const CellPos from{row, column}, to = from + step;
                const auto a = colour({}, from), b = colour({}, to);
                if (!a || !b || a == b) continue;
                const std::map<CellPos, int> swapped{{from, *b}, {to, *a}};
                const auto lines = [&](CellPos cell) {
                    for (const CellPos way : {CellPos{0, 1}, CellPos{1, 0}}) {
                        for (int shift = -2; shift <= 0; ++shift) {
                            const CellPos first = cell + CellPos{way.row * shift, way.column * shift};
                            const auto c = colour(swapped, first);
                            if (c && c == colour(swapped, first + way) && c == colour(swapped, first + way + way))
                                return true;
                        }
                    }
                    return false;
                };
                if (lines(from) || lines(to)) swaps.emplace_back(from, to);
            }
        }
    }
    return swaps;
}

// Level 196's lesson shows its OK and leaves the board open: a move made then resolves under it.
TEST_F(DriverLevels, SettlingWaitsForAMoveMadeWhileALessonShowsItsButton) {
    const Json before = drive("progress 196\nlevel 196\nsettle\ntap-cell 3 4\nsettle\nboard");
    ASSERT_EQ(before["tutorial"], "HelpRocket");
    bool moved = false;
    for (const auto& [from, to] : matchingSwaps(before)) {
        moved = driver::run(fmt::format("swipe {} {} {} {}", from.row, from.column, to.row, to.column))["ok"];
        if (moved) break;
    }
    ASSERT_TRUE(moved) << "some swap lies outside the lesson's box";
    EXPECT_EQ(drive("settle")["rest"], "lesson");
    const Json after = drive("board");
    EXPECT_EQ(after["moves"], before["moves"].get<int>() - 1);
    EXPECT_EQ(emptyCells(after), emptyCells(before)) << "every cell has its piece again";
}

TEST_F(DriverLevels, ADocumentNamedAsTheGamesOwnStandsForThatOneOnly) {
    drive("progress 600\ntutorials off");
    // The easier variant is for a player who has failed the level: this one plays its own document.
    drive(level(600, boardText("1 2 1 / 2 1 2"), "Level-600_1.xml"));
    EXPECT_NE(drive("board")["rows"], 2);
    drive(level(600, boardText("1 2 1 / 2 1 2"), "Level-600.xml"));
    EXPECT_EQ(drive("board")["rows"], 2);
    // Another level's document is never read for this one, wherever the file lies: the driver says so.
    const Json other = driver::run(level(600, boardText("1 2 1 / 2 1 2"), "Level-159.xml"));
    EXPECT_FALSE(other["ok"]);
    EXPECT_THAT(other.value("error", ""), HasSubstr("Level-159.xml is named as level 159's document"));

    // A theme level, on the theme's own episode: a player this far on gets the hardest grade.
    drive("episode special\n" + level(2, boardText("1 2 1 / 2 1 2"), "Level-2_THM_1.xml"));
    EXPECT_NE(drive("board")["rows"], 2);
    drive(level(2, boardText("1 2 1 / 2 1 2"), "Level-2_THM_3.xml"));
    EXPECT_EQ(drive("board")["rows"], 2);
    EXPECT_TRUE(session().isSpecialEpisodeOpen);
    drive("episode normal");
    EXPECT_FALSE(session().isSpecialEpisodeOpen);
}

// A script that hands in a document for one level and then asks for levels without one gets the game's own again.
TEST_F(DriverLevels, AFileStandsForItsLevelUntilALevelIsAskedWithoutOne) {
    drive("progress 600\ntutorials off\n" + level(599, boardText("1 2 1 / 2 1 2")));
    EXPECT_EQ(drive("board")["rows"], 2);
    for (const char* next : {"level 599", "level 600", "level 599"})
        EXPECT_NE(drive(next + std::string("\nboard"))["rows"], 2) << next;
}

// The map itself changes to the theme's episode and back, not only the session's switch.
TEST_F(DriverLevels, TheThemeEpisodeIsShownOnTheMapAndLeftAgain) {
    drive("progress 30\nepisode special");
    ASSERT_TRUE(EpisodeScreenManager::instance);
    EXPECT_EQ(EpisodeScreenManager::instance->track(), LevelTrack::Special);
    drive("episode normal");
    EXPECT_EQ(EpisodeScreenManager::instance->track(), LevelTrack::Normal);
    EXPECT_FALSE(session().isSpecialEpisodeOpen);
}

TEST_F(DriverLevels, TheBoardReadsWhatTheLevelShows) {
    drive("progress 600\ntutorials off\n" +
          level(600,
                boardText("1 2 1 1 3 / 3 4 5 2 4 / 87 1 3 4 5",
                          tag("shellG_OnCount", "3") + tag("shellG_ThrowCnt", "1") + tag("shellG_shellPro", "100/0"))));
    const auto counter = [] { return drive("settle\nboard")["cells"][2][0]["values"]["counter"]; };
    EXPECT_EQ(counter(), 3);
    drive("swipe 0 0 0 1");
    EXPECT_EQ(counter(), 2);

    // A robot on the bottom row escapes at the end of the first move, and the level ends with that move spent.
    drive(level(600, boardText("1 2 1 1 3 / 3 4 5 2 4 / 5 1 3 4 5 / 2 3 115 1 2")));
    const Json board = drive("settle\nswipe 0 0 0 1\nsettle\nwait 3\nboard");
    EXPECT_EQ(board["outcome"], "lost");
    EXPECT_EQ(board["moves"], 24);
}

}  // namespace
}  // namespace puffmere
