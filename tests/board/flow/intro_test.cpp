/*
 * Opens levels on a small board and watches the popup that shows the goal, the input gate, the
 * pause state and the music from the first frame on. The intro tests build the board without its
 * opening and start the intro themselves, so time zero is known; the pause tests open the board in
 * full and let three seconds pass before they try the button. Time advances when a helper runs it,
 * so the order of runFor, drive and the checks is what is being tested.
 */
#include "board/flow/intro.h"

#include "board/events.h"
#include "board/flow/flow_boards.h"
#include "board/flow/hud.h"
#include "board/flow/level_services.h"
#include "board/game_play.h"
#include "board/help_state.h"
#include "board/input_gate.h"
#include "board/powers/disco.h"
#include "core/game_controller.h"
#include "core/preference_keys.h"
#include "engine/audio/audio.h"
#include "layout/orientation_detector.h"
#include "save/game_data_manager.h"
#include "support/game.h"

namespace puffmere {
namespace {

// Both move flags are set before the intro starts, so that it doesn't depend on what buildBoard
// left in them.
void startIntro(std::string_view settings = {}) {
    buildBoard(quietBoard, settings);
    moveState().finishMoveCalled = false;
    moveState().boardGenerateMove = true;
    intro().start(intro().SetGamePlay());
}

// Measures from the call, not from when the popup appears: the wait for it to show is part of the
// result.
double secondsUntilPopupEnds() {
    const double start = Time::now();
    EXPECT_TRUE(runUntil([] { return hud().ObjectiveRootContainer().active(); }));
    EXPECT_TRUE(runUntil([] { return hud().stage().childCount() == 0; }));
    return Time::now() - start;
}

TEST(Intro, ShowsTheGoalThenHandsTheLevelOver) {
    startIntro();
    runFor(1.5f);
    EXPECT_EQ(textOf("cloud/Objectives/ObjectiveContainer/TargetScore/txt-Count"), "1,000,000");
    EXPECT_FALSE(inputGate().canBeSwiped());
    EXPECT_TRUE(controller().isGamePaused);
    EXPECT_FALSE(audio::isMusicPlaying());
    // With the 1.5 seconds already run, the popup ends about 3.5 seconds after the start.
    EXPECT_NEAR(secondsUntilPopupEnds(), 2, 0.2);

    runFor(4);
    EXPECT_TRUE(inputGate().canBeSwiped());
    EXPECT_FALSE(controller().isGamePaused);
    EXPECT_FALSE(controller().isHelpOnScreen);
    EXPECT_FALSE(orientation().isOrientationLocked());
    EXPECT_EQ(audio::currentMusic(), "music-level");
    EXPECT_EQ(textOf("txt-moves"), "25");
    EXPECT_EQ(textOf("txt-level"), "Level 600");
    EXPECT_EQ(prefs::lastPlayedLevel.get(), "600");
}

TEST(Intro, ATouchCutsTheGuideShortButNotTheBoss) {
    // After a touch at half a second the plain guide goes at once, while the boss's stays 2.5
    // seconds more.
    for (const auto& [settings, length] : {std::pair{std::string(), 0.0}, {bossText, 2.5}}) {
        startIntro(settings);
        runFor(0.5f);
        drive("touch 320 480");
        EXPECT_NEAR(secondsUntilPopupEnds(), length, 0.25);
    }
}

// The star tournament counts what a win adds to them; stars made up with a score for a level passed without a result
// are none that the player won, and their first own win there counts whole.
TEST(Intro, ReadsTheStarsHeldBeforeAnyCanBeEarned) {
    for (const auto& [madeUp, held] : {std::pair{0, 2}, {1, 0}}) {
        buildBoard(quietBoard);
        LevelData& record = *gameData().levels.getlevelNode(testLevelNo);
        record.LevelStar = 2;
        record.Substitute = madeUp;
        // No frame runs before the check, so the stars have to be read in the intro's first
        // stretch.
        intro().start(intro().SetGamePlay());
        EXPECT_EQ(intro().previousLevelStars, held) << (madeUp ? "made up" : "won");
    }
}

TEST(Intro, ATutorialKeepsTheControlsBackForAMoment) {
    startIntro();
    // Takes the place of a tutorial that opens as soon as one is due.
    gamePlay().listen(boardEvents().tutorialDue, [] { help().helpLevel = help().helpIsOn = true; });
    ASSERT_TRUE(runUntil([] { return inputGate().canBeSwiped(); }));
    runFor(1);
    EXPECT_TRUE(controller().isGamePaused);
    runFor(1);
    EXPECT_FALSE(controller().isGamePaused);
    EXPECT_TRUE(controller().isHelpOnScreen);
    EXPECT_FALSE(orientation().isHardLocked());
}

TEST(Pause, IsRefusedAtTheWrongMoments) {
    openBoard(quietBoard);
    runFor(3);
    // One flag is raised at a time and lowered again, so each has to refuse the pause by itself.
    for (bool* busy : {&controller().isPowerInUse, &controller().isHelpOnScreen, &disco().onFireOn}) {
        *busy = true;
        drive("tap btn-Pause");
        EXPECT_FALSE(isShown("p_Pause"));
        *busy = false;
    }
    inputGate().DisableGameInput();
    drive("tap btn-Pause");
    EXPECT_FALSE(isShown("p_Pause"));

    // The gate is still shut from the step above; the second argument is what gets the pause
    // through.
    levelServices().CallPauseGame(nullptr, true);
    EXPECT_TRUE(isShown("p_Pause")) << "a return from the background pauses even a busy board";
}

TEST(Pause, TheButtonAndTheBackKeyOpenIt) {
    openBoard(quietBoard);
    runFor(3);
    tapButton("btn-Pause");
    EXPECT_TRUE(isShown("p_Pause"));
    pressBack();
    runFor(1);
    EXPECT_FALSE(isShown("p_Pause"));
    pressBack();
    EXPECT_TRUE(isShown("p_Pause"));
}

}  // namespace
}  // namespace puffmere
