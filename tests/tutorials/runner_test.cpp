// What a player can do beside the script, and the tutorials that no level starts.
#include "board/flow/hud.h"
#include "board/game_play.h"
#include "board/matching/butterflies.h"
#include "board/matching/hint.h"
#include "board/objectives/moves.h"
#include "board/outcome.h"
#include "board/powers/booster_choice.h"
#include "board/powers/combo_power.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/free_powers.h"
#include "board/powers/power_lessons.h"
#include "board/powers/powers.h"
#include "board/powers/shop_roles.h"
#include "board/powers/toolbar_powers.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "drive/finger.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "save/game_data_manager.h"
#include "services/remote_config.h"
#include "tutorials/lessons.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// Tests that enter this level hand over their own board as Test.xml and set the progress to the
// same number first.
constexpr int plainLevel = 600;
// No row or column holds three equal neighbours, so nothing matches until a swap is made. Cells
// are addressed as row then column: "swipe 0 1 1 1" exchanges the 2 at the top of the second
// column with the 1 below it, which makes the top row 1 1 1 3, a match.
constexpr std::string_view calmBoard = "1 2 1 3 / 2 1 3 4 / 3 4 5 6 / 4 5 6 1";

class TutorialRunner : public testing::Test {
protected:
    void SetUp() override {
        bootGame();
        // With the preference at 1 the combo power's lesson does not start by itself, so it cannot
        // mix with the tutorial under test. Tests about that lesson set it back to 0.
        drive("pref HelpPowerComboNormal int 1");
    }

    // Stages count from zero, so reach(1, 0) stops at the first step of level 1.
    static void reach(int level, std::size_t stage) {
        enterShippedLevel(level);
        reachStep(stage);
    }
    static std::size_t stage() { return Tutorial::running()->stage(); }

    // Undoes the preference from SetUp before the level is entered, so that the combo lesson
    // starts. It returns as soon as a tutorial is running, which can be before the first step is
    // shown; a test that needs the step calls reachStep(0) afterwards.
    static void enterWithComboTutorial() {
        drive(fmt::format("pref HelpPowerComboNormal int 0\nprogress {}\nwait 5", plainLevel));
        driver::enterLevel(plainLevel, driver::LevelFile{"Test.xml", boardText(calmBoard)});
        ASSERT_TRUE(runUntil([] { return bool(Tutorial::running()); }));
    }
};

TEST_F(TutorialRunner, ASwapThatComesBackAnswersOneStepAndLockedCellsNone) {
    reach(271, 0);
    // The same picture once the next step is up shows that the swapped pieces went back, while the
    // stage has still risen from 0 to 1.
    const std::string before = boardPicture();
    drive("swipe 2 1 3 1\nswipe 3 0 2 0\nwait 1");
    EXPECT_EQ(stage(), 0u);

    drive("swipe 6 3 6 4");
    ASSERT_TRUE(awaitLesson());
    EXPECT_EQ(boardPicture(), before);
    EXPECT_EQ(stage(), 1u);
}

TEST_F(TutorialRunner, NothingReachesTheBoardOrThePauseBetweenTwoSteps) {
    reach(1, 0);
    followLesson();
    // The loop has no advance of its own: frames pass inside drive. Since "back" may already have
    // brought up the next step, the step is checked again before the swipe, which would otherwise
    // fall into that step and not into the gap.
    for (runFrames(1); !Tutorial::running()->shownStep();) {
        drive("back");
        if (!Tutorial::running()->shownStep()) drive("swipe 4 0 4 1");
    }
    drive("back\nwait 1");
    // The one move is the swap that followLesson made; a swipe accepted in the gap would raise the
    // count.
    EXPECT_EQ(moves().made(), 1);
    EXPECT_TRUE(windows().empty());
    EXPECT_TRUE(cellAt(2, 3)->holds(PieceKind::StripeVertical));
}

TEST_F(TutorialRunner, TheSkipButtonRestsWhileTheGameIsPaused) {
    reach(12, 0);
    // The flag is set directly, so no pause window is opened that could itself catch the tap.
    controller().isGamePaused = true;
    drive("tap SkipButton\nwait 1");
    EXPECT_TRUE(Tutorial::running());
    // The press must be dropped, not stored: a flag left set here could end the tutorial as soon
    // as the pause is over.
    EXPECT_FALSE(help().skipHelp);

    controller().isGamePaused = false;
    drive("tap SkipButton\nwait 1.5");
    EXPECT_FALSE(Tutorial::running());
}

TEST_F(TutorialRunner, ASkipGivesTheBoardBackHalfASecondBeforeTheTutorialGoes) {
    reach(1, 0);
    // At 0.7 seconds the ending is under way: the board is free but the tutorial still exists. The
    // later wait brings the total to 1.2 seconds, by which time it must be gone.
    drive("tap SkipButton\nwait 0.7");
    ASSERT_TRUE(Tutorial::running());
    EXPECT_TRUE(Tutorial::running()->letsPlay());
    EXPECT_FALSE(controller().isHelpOnScreen);
    EXPECT_FALSE(touchGate().isTouchAvailable()) << "the ending rests the buttons";
    drive("wait 0.5");
    EXPECT_FALSE(Tutorial::running());
    EXPECT_TRUE(touchGate().isTouchAvailable());
}

TEST_F(TutorialRunner, TheChosenBoostersWaitForTheTutorialsEnd) {
    enterShippedLevel(2);
    // The booster is chosen before the first step is answered, and the moves are read before it
    // can add to them. Reaching stage 1 costs one move, so moves0 - 1 after five more seconds
    // means the booster is still held back.
    chosenBoosters.powerDataToSend = {GameRewardType::Movesplus};
    const int moves0 = moves().left();
    reachStep(1);
    runFor(5);
    EXPECT_EQ(moves().left(), moves0 - 1) << "only the taught swap has counted";

    followLesson();
    ASSERT_TRUE(runUntil([] { return !Tutorial::running(); }));
    settle();
    EXPECT_GT(moves().left(), moves0 - 1);
}

TEST_F(TutorialRunner, TheButterflyTurnsRedAndStaysSo) {
    reach(4, 2);
    drive("tap-cell 3 3\nwait 1");
    EXPECT_TRUE(showsOwnColour(*pieceAt(3, 3)));
    // The check above concerns what the piece shows, this one the colour stored in it; either
    // could be right without the other.
    EXPECT_EQ(pieceAt(3, 3)->colour, Colour::Red);
}

TEST_F(TutorialRunner, AFrozenStepTakesOnlyASwap) {
    reach(9, 2);
    EXPECT_EQ(Time::scale, 0);
    EXPECT_TRUE(disco().onFireOn);
    pieceAt(5, 3)->become(PieceKind::Wrapper);
    drive("tap-cell 5 3\nwait 1");
    EXPECT_EQ(moves().made(), 1);

    ASSERT_TRUE(awaitLesson());
    followLesson();
    // Answering the step must bring the scale back from 0 to 1. No further step follows that could
    // release a game left frozen.
    EXPECT_EQ(Time::scale, 1);
    EXPECT_FALSE(awaitLesson());
}

TEST_F(TutorialRunner, TheDragonButtonActsOnlyForItsStepAndAnOpenGate) {
    // Presses with a touch on the screen, not a direct call, so that the touch gate has its say.
    const auto pressDragon = [] { driver::touch(driver::centreOf(hud().dragon())); };
    reach(10, 0);
    touchGate().DisableTouchForDelay();
    pressDragon();
    EXPECT_TRUE(Tutorial::running()->shownStep());

    ASSERT_TRUE(awaitLesson());
    followLesson();
    ASSERT_TRUE(awaitLesson());
    EXPECT_FALSE(windows().empty());
    followLesson();
    runFor(2);
    // This press comes before step 1 is up. A press that counted would switch the fire on and
    // empty the bar, as the answer to step 1 does below, so a full bar and no fire show that it
    // was ignored.
    pressDragon();
    reachStep(1);
    EXPECT_TRUE(dragonBar().onFireBarFull());
    EXPECT_FALSE(disco().onFireOn);

    followLesson();
    EXPECT_FALSE(awaitLesson());
    EXPECT_TRUE(disco().onFireOn);
    EXPECT_FALSE(dragonBar().onFireBarFull());
}

TEST_F(TutorialRunner, APowerIsPaidForOnlyTheFirstTimeAndTakesOnlyItsCell) {
    const auto hammers = [] { return gameData().game.getPowerCount(GameRewardType::Scissor); };
    enterShippedLevel(7);
    const int stock = hammers();
    ASSERT_GT(stock, 0);
    // Calls the handler directly, so it is the handler that must refuse the press, whatever the
    // touch gate does.
    powers().OnPowerTap(9);
    EXPECT_FALSE(powers().selected()) << "a press before the step";

    reachStep(0);
    drive("tap-cell 7 3\ntap btn9\nwait 1");
    EXPECT_TRUE(powers().selected());
    drive("tap SkipButton\nwait 1");
    // The power is charged although the lesson is skipped. From a stock of 3, this leaves 2, and
    // playing the whole lesson again below must still leave 2.
    EXPECT_EQ(hammers(), stock - 1);

    reach(7, 0);
    followLesson();
    EXPECT_FALSE(awaitLesson());
    EXPECT_EQ(hammers(), stock - 1);
}

TEST_F(TutorialRunner, APowerTutorialTakesNoPressOfItsButtonBeforeItsStep) {
    // Each pair is a level and the number of the button that its tutorial teaches.
    for (const auto [level, button] : {std::pair{7, 9}, {20, 3}, {24, 2}}) {
        SCOPED_TRACE(level);
        enterShippedLevel(level);
        powers().OnPowerTap(button);
        runFor(0.5);
        EXPECT_FALSE(powers().selected());
        EXPECT_TRUE(windows().empty());

        while (awaitLesson()) followLesson();
        EXPECT_FALSE(help().helpIsOn);
        EXPECT_FALSE(powers().selected());
        EXPECT_EQ(moves().made(), 0) << "a power costs no move";
    }
}

TEST_F(TutorialRunner, TheHandAndTheBoxFollowARotation) {
    reach(13, 0);
    drive("resize 1280 720\nwait 1");
    ASSERT_GT(Screen::size().x, Screen::size().y);
    // Both positions are read after the resize, since the test is about where the hand and the box
    // stand once the window has turned.
    const Vec2 fingertip = screenPosition(Object::findActive("HelpPowerSwap/Hand"));
    const Rect box = screenRect(Tutorial::running()->overlay().box());
    // The intersection equals the box only if the box lies wholly on the screen.
    EXPECT_EQ(box.intersection(Screen::rect()), box);
    // Touching the very point the hand shows must select the power, which proves that the hand
    // still points at its button.
    drive(fmt::format("touch {:.0f} {:.0f}", fingertip.x, fingertip.y));
    EXPECT_EQ(powers().selected(), GameRewardType::Swap);
}

TEST_F(TutorialRunner, OnlyEnglishHasTitlesAndASecondBigBombText) {
    drive("language DE");
    reach(1, 1);
    EXPECT_FALSE(Object::findActive("HelpBox2/Title"));
    reach(271, 1);
    EXPECT_EQ(Object::findActive("HelpText")->get<Text>().id, "helpBB1");
}

TEST_F(TutorialRunner, GivesUpOnABoardThatItDoesNotFit) {
    for (const int level : {1, 7, 12, 271, 46, 631, 196, 796, 1966, 3001}) {
        SCOPED_TRACE(level);
        // Only three cells by three, in place of the layout each script was written for. The swipe
        // makes the top row 1 1 1, so a counted move proves that the board was handed back to the
        // player.
        openLevel(boardText("1 2 1 / 2 1 3 / 3 4 5"), level);
        drive("wait 3\nswipe 0 1 1 1");
        settle();
        EXPECT_FALSE(help().helpIsOn);
        EXPECT_GE(moves().made(), 1);
    }
}

TEST_F(TutorialRunner, AnEndingRestartsTheIdleHintOnlyWhereItSaysSo) {
    for (const bool restarts : {false, true}) {
        SCOPED_TRACE(restarts);
        openBoard(calmBoard);
        Tutorial::play(
            {.name = "Test", .steps = {{.speech = {"ok"}, .okAfter = 0}}, .ending = {.restartsHint = restarts}});
        drive("wait 2\ntap btnPurple\nwait 6");
        EXPECT_FALSE(Tutorial::running());
        // The two must differ: with restarts true, empty() has to be false, so a hint is showing;
        // with restarts false, nothing may be highlighted.
        EXPECT_NE(hint().highlighted().empty(), restarts);
    }
}

TEST_F(TutorialRunner, GivesUpWhenAHookThrowsAndWhenTheLevelIsLost) {
    openBoard(calmBoard);
    const auto failing = [](Tutorial&) { throw std::runtime_error("no such thing"); };
    Tutorial::play({.name = "Test", .steps = {{.freezes = true, .onAsk = failing}}});
    runFrames(2);
    // Two frames have run but one error is expected, so the tutorial is dropped at the first throw
    // and the hook is not tried again.
    EXPECT_EQ(takeErrors(), 1);
    EXPECT_FALSE(controller().isHelpOnScreen);

    // With a single move, one swipe loses the level while the tap that the step asks for has not
    // been given.
    openBoard(calmBoard, tag("NoOfMoves", "1"));
    Tutorial::play({.name = "Test", .steps = {{.ask = ask::tap({3, 3})}}});
    drive("wait 2\nswipe 0 1 1 1");
    ASSERT_TRUE(runUntil([] { return outcome().gameOver; }));
    runFrames(2);
    EXPECT_FALSE(Tutorial::running());
}

TEST_F(TutorialRunner, TheComboButtonEndsItsTutorial) {
    enterWithComboTutorial();
    reachStep(0);
    // The reported stage counts from one: stage 0 reads as 1.
    EXPECT_EQ(drive("lesson")["fields"]["helpPowerComboStage"], 1);
    drive("tap ComboPower\nwait 0.5");
    EXPECT_FALSE(Tutorial::running());
    EXPECT_FALSE(help().teachingComboPower);
    EXPECT_TRUE(comboPower().combopowerused);
}

// As after a level's own tutorial, when the controls are already the player's.
TEST_F(TutorialRunner, TheComboButtonEndsItsTutorialEvenBeforeItsStep) {
    // The preference stays at 1 here, so the level opens without the lesson. The script is then
    // started by hand once the board is at rest and the button is active.
    drive(fmt::format("progress {}\nwait 5", plainLevel));
    driver::enterLevel(plainLevel, driver::LevelFile{"Test.xml", boardText(calmBoard)});
    ASSERT_EQ(driver::settle(), driver::Rest::Board);
    ASSERT_TRUE(hud().comboPower().active());
    help().teachingComboPower = true;
    Tutorial::play(comboPowerScript());

    drive("wait 0.3\ntap ComboPower\nwait 2");
    EXPECT_FALSE(Tutorial::running());
    // The press comes before the step is shown, so the step must not turn up afterwards either.
    EXPECT_FALSE(Object::findActive("HelpText"));
    EXPECT_FALSE(controller().isHelpOnScreen);
    EXPECT_TRUE(comboPower().combopowerused);
}

TEST_F(TutorialRunner, TheBackKeyDeclinesTheComboPowerEvenBeforeItsStep) {
    enterWithComboTutorial();
    drive("wait 0.3\nback\nwait 3");
    EXPECT_FALSE(Tutorial::running());
    EXPECT_FALSE(Object::findActive("HelpText"));
    EXPECT_TRUE(windows().empty());
    // A move played by the bot shows that the board takes swaps again after the refusal.
    EXPECT_EQ(bot::play({.moves = 1}).moves, 1);
}

// Its extra moves come as seconds on a timed level, and the tip says so.
TEST_F(TutorialRunner, TheComboPowerTipSpeaksOfSecondsOnATimedLevel) {
    for (const auto& [settings, speech] : {std::pair{std::string(), "helpComboNormal"},
                                           {tag("Mode", "Time") + tag("TotalTime", "60"), "helpComboNormalTimed"}}) {
        // Set to 0 on each pass, so that the second level teaches the power too, whatever the
        // first lesson left there.
        drive(fmt::format("pref HelpPowerComboNormal int 0\nprogress {}", plainLevel));
        driver::enterLevel(plainLevel, driver::LevelFile{"Test.xml", boardText(calmBoard, settings)});
        ASSERT_TRUE(runUntil([] { return bool(Object::findActive("HelpText")); }, 10));
        EXPECT_EQ(Object::findActive("HelpText")->get<Text>().id, speech);
        drive("back\nwait 3");
    }
}

TEST_F(TutorialRunner, TheComboPowerIsNotTaughtWithoutItsButton) {
    drive(fmt::format("pref HelpPowerComboNormal int 0\nprogress {}", plainLevel));
    driver::enterLevel(plainLevel, driver::LevelFile{"Test.xml", boardText(calmBoard)});
    // The instance is tested first, so the hud is asked for its button only when there is a game
    // in play.
    ASSERT_TRUE(runUntil([] { return GamePlay::instance && hud().comboPower().active(); }));
    hud().comboPower().hide();
    runFor(5);
    EXPECT_FALSE(help().helpLevel);
    // A lesson that was not given must not be marked as given.
    EXPECT_EQ(IntPref{"HelpPowerComboNormal"}.get(), 0);
}

TEST_F(TutorialRunner, TheVideoOfferHaltsPlayUntilItsButton) {
    drive(fmt::format("progress {}\ncoins 0\nwait 5", plainLevel));
    remoteConfig().watchvideo_gameplay_retry = 0;
    // Adding the negative of each count brings it to zero: a stock of 3 gets -3. With no coins
    // either, the player has neither powers nor the means to buy them.
    for (const ToolbarPower& power : toolbarPowers)
        gameData().game.addPower(power.type, -gameData().game.getPowerCount(power.type));
    driver::enterLevel(plainLevel, driver::LevelFile{"Test.xml", boardText(calmBoard)});
    ASSERT_TRUE(runUntil([] { return bool(Tutorial::running()); }));

    runFor(3);
    EXPECT_TRUE(controller().isGamePaused) << "after the intro has given the controls";
    // None of these may lift the halt, not even "resume", which ends an ordinary pause. The
    // preference stays at 0 until the offer's own button is tapped.
    drive("back\nwait 1\npause\nresume\nwait 1\nswipe 0 1 1 1\nwait 1");
    EXPECT_TRUE(controller().isGamePaused);
    EXPECT_EQ(moves().made(), 0);
    EXPECT_EQ(prefs::GamePlayVideoHelp.get(), 0);

    drive("tap btnPurple\nwait 3");
    EXPECT_FALSE(controller().isGamePaused);
    EXPECT_FALSE(help().helpLevel);
    EXPECT_EQ(prefs::GamePlayVideoHelp.get(), 1);
    EXPECT_TRUE(freePowers().isOffered(GameRewardType::Swap));
}

}  // namespace
}  // namespace puffmere
