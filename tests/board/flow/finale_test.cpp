/*
 * Starts the finale of a won level and follows it through the bonus for unused moves, the
 * specials, the skip sheet, the tunes and the final result. win() opens a board, marks its
 * objectives as met and begins the finale, after which the tests advance time until a named object
 * shows or levelFinaleComplete is set. Scores can be read as soon as the bonus is paid, but
 * finalScore() and finalStars() are read after the result is reached.
 */
#include "board/flow/finale.h"
#include "core/profile.h"

#include "board/flow/flow_boards.h"
#include "board/flow/level_services.h"
#include "board/game_play.h"
#include "board/model/piece.h"
#include "board/objectives/score.h"
#include "core/constants.h"
#include "core/preference_keys.h"
#include "core/sound_switches.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "engine/audio/audio.h"
#include "engine/audio/output.h"
#include "services/session_manager.h"
#include "support/game.h"

namespace puffmere {
namespace {

// The ASSERT leaves this helper alone when it fails; the calling test goes on.
void win(std::string_view settings, std::string_view board = quietBoard) {
    openBoard(board, settings);
    outcome().gameComplete = true;
    ASSERT_TRUE(finale().beginIfWon());
}

bool runUntilShown(std::string_view name) {
    return runUntil([&] { return isShown(name); }, 120);
}

bool runToResult() {
    return runUntil([] { return outcome().levelFinaleComplete; }, 120);
}

// Empty cells are passed over, and whatever is not a plain piece counts as special.
int specialsOnBoard() {
    return static_cast<int>(std::ranges::count_if(
        grid().cells(), [](const BlockManager* cell) { return cell->_Candy && !cell->holds(PieceKind::Plain); }));
}

TEST(Finale, APauseThatOpensJustBeforeTheWinCanStillBeClosed) {
    openBoard(quietBoard);
    levelServices().CallPauseGame(nullptr, true);
    outcome().gameComplete = true;
    ASSERT_TRUE(finale().beginIfWon());
    // The window must outlast the start of the finale and stay on top, or the back button would
    // have nothing to close and the result would never be called.
    runFor(5);
    ASSERT_EQ(windows().PeekWindowName(), "p_Pause");
    pressBack();
    EXPECT_TRUE(runUntil([] { return outcome().levelResultCalled; }, 180));
}

TEST(Finale, PaysForTheMovesLeftAndTurnsThemIntoSpecials) {
    win(tag("NoOfMoves", "3"));
    ASSERT_TRUE(runUntilShown("MerryChristmas"));
    // The bonus grows with every move left: 5000 times 1 + 2 + 3 gives 30000 for three.
    EXPECT_EQ(score().levelScore, 30000);
    ASSERT_TRUE(runUntil([] { return specialsOnBoard() == 3; }));
    EXPECT_EQ(textOf("txt-moves"), "0");

    ASSERT_TRUE(runUntilShown("VictoryAnim"));
    // One more frame lets the sheet disappear, since skipping makes no sense once the victory
    // animation has begun.
    runFrames(1);
    EXPECT_FALSE(isShown("TapToSkip"));
    ASSERT_TRUE(runToResult());
    EXPECT_EQ(finale().finalScore(), score().levelScore);
}

TEST(Finale, MovesBeyondThePlainBalloonsEarnOnlyTheBonus) {
    // The two under wire count too.
    win(tag("NoOfMoves", "30"), "1 2 1 1 3 / 3 4 5 2 4 / 5 1 3 4 5 / 2 3 5 1:41 2:39");
    ASSERT_TRUE(runUntilShown("TapToSkip"));
    // All 30 moves are paid, 5000 times 30 * 31 / 2, but the board has only 4 rows of 5 pieces to
    // change, so the count that remains is 20.
    EXPECT_EQ(score().levelScore, 5000 * 465);
    EXPECT_EQ(finale().moveCounterStarTournament, 20);
    EXPECT_EQ(textOf("txt-moves"), "20");
    EXPECT_TRUE(runToResult());
}

TEST(Finale, LeavesTheFreeComboPowerForTheNextLevelsIntro) {
    win(tag("NoOfMoves", "2"));
    ASSERT_TRUE(sessionManager().IsComboPowerAvailable());
    // As for a player whose intro could not offer it.
    const IntPref firstTime{"IsComboPowerFirstTime"};
    // Set after the finale has begun, so the 0 can only survive if the specials made from the
    // moves left do not use up the offer.
    firstTime.set(0);
    ASSERT_TRUE(runToResult());
    EXPECT_EQ(firstTime.get(), 0);
}

TEST(Finale, ASkipReportsTheEstimateAndItsStars) {
    // The second star lies just above the bonus of 30000, so it is reached only if the estimate
    // for the specials is added.
    win(tag("NoOfMoves", "3") + tag("Star", "100,30500,90000"));
    ASSERT_TRUE(runUntilShown("TapToSkip"));
    drive("tap TapTarget");
    ASSERT_TRUE(runToResult());
    // The skip comes before any special is made, and the score on the board stays at the bonus
    // alone.
    EXPECT_EQ(specialsOnBoard(), 0);
    EXPECT_EQ(score().levelScore, 30000);
    // Each of the three moves is estimated at 225 to 450 points, which gives 30675 to 31350: past
    // 30500 and short of 90000, hence two stars.
    EXPECT_GE(finale().finalScore(), 30000 + 3 * 225);
    EXPECT_LE(finale().finalScore(), 30000 + 3 * 450);
    EXPECT_EQ(finale().finalStars(), 2);
    waitForTouch();
}

TEST(Finale, ItsSkipSheetGoesWithALevelThatIsLeft) {
    win(tag("NoOfMoves", "3"));
    ASSERT_TRUE(runUntilShown("TapToSkip"));
    drive("level 5");
    EXPECT_FALSE(isShown("TapToSkip"));
}

TEST(Finale, ItsTunesPlayWithEffectsOff) {
    win(tag("NoOfMoves", "3"));
    sounds().SwitchSoundStatus();
    ASSERT_TRUE(runUntilShown("TapToSkip"));
    // Drops the names of sounds started so far, so that the list compared below holds those of the
    // finale's end alone.
    audio::takeStarted();
    ASSERT_TRUE(runToResult());
    runFor(0.5f);
    EXPECT_EQ(audio::takeStarted(), (std::vector<std::string>{"levelCompleteStart", "levelCompleteLoop", "music-win"}));
}

// What the sound device is asked to do, in order.
struct HeardDevice final : audio::Output {
    std::vector<std::string> asked;
    void prepare(const std::filesystem::path& file) override { asked.push_back("ready " + file.stem().string()); }
    void play(audio::Voice, const std::filesystem::path& file, const audio::Options&) override {
        asked.push_back("play " + file.stem().string());
    }
    void stop(audio::Voice) override {}
    void playMusic(const std::filesystem::path&, bool) override {}
    void stopMusic() override {}
    void setMusicPaused(bool) override {}
    void setVolumes(float, float) override {}
};

// A device decodes the win's tune, which is compressed, whole before it plays: as the level opens, so that the frame in
// which the result screen opens does not wait for it.
TEST(Finale, TheWinsTuneIsReadiedAsTheLevelOpensLongBeforeItPlays) {
    HeardDevice device;
    // Must be in place before win() opens the level, since that is when the tune is to be readied.
    audio::setOutput(&device);
    win(tag("NoOfMoves", "3"));
    ASSERT_TRUE(runToResult());
    runFor(0.5f);
    // Detached before the search: a further request would add to the list and could invalidate the
    // iterators, and the device is local to this test.
    audio::setOutput(nullptr);
    const auto readied = std::ranges::find(device.asked, "ready music-win");
    const auto played = std::ranges::find(device.asked, "play music-win");
    ASSERT_NE(played, device.asked.end());
    // A tune that was never readied gives end(), which is not less than any position, so the check
    // fails then too.
    EXPECT_LT(readied, std::ranges::find(device.asked, "play levelCompleteStart"));
}

TEST(Finale, TheFirstLevelOnlyCountsItsMovesDown) {
    win(tag("NoOfMoves", "4"));
    // The finale is already running here, so the number takes effect only if it is read as the
    // finale goes along. The bonus is the usual one, 5000 times 1 + 2 + 3 + 4.
    session().LevelNo = 1;
    ASSERT_TRUE(runUntilShown("VictoryAnim"));
    EXPECT_EQ(score().levelScore, 50000);
    EXPECT_EQ(textOf("txt-moves"), "0");
}

TEST(Finale, ATimedLevelHasNoBonusAndNothingToSkip) {
    win(tag("Mode", "Time") + tag("TotalTime", "60"));
    ASSERT_TRUE(runUntilShown("MerryChristmas"));
    // Waiting for either one stops at a skip sheet that should not be there instead of running
    // past it.
    ASSERT_TRUE(runUntil([] { return isShown("VictoryAnim") || isShown("TapToSkip"); }));
    EXPECT_FALSE(isShown("TapToSkip"));
    EXPECT_EQ(score().levelScore, 0);
}

}  // namespace
}  // namespace puffmere
