/*
 * Checks how a level holds what there is one of: the instance pointer with its flag in the
 * controller, the input gate once a result is out, and the list of sounds already played in a
 * step.
 */
#include "board/game_play.h"

#include "board/input_gate.h"
#include "board/move_state.h"
#include "board/outcome.h"
#include "board/sounds.h"
#include "core/game_controller.h"
#include "engine/audio/audio.h"
#include "support/board_fixture.h"

namespace puffmere {
namespace {

TEST(GamePlay, OnlyOneLevelIsOpenAtATime) {
    buildLevel(boardText("1 2"), 16);
    const Ref<GamePlay> first = GamePlay::instance;
    EXPECT_EQ(first->episodeNo, 2);

    const Ref<Object> second = instantiate("Prefabs/Screens/GamePlay");
    runFrames(5);
    EXPECT_FALSE(second);
    EXPECT_EQ(GamePlay::instance, first);
    EXPECT_TRUE(controller().isGamePlay);

    // No frame runs between the two lines, so the level that leaves must not clear the flag that
    // its successor needs.
    first->object().destroy();
    const Ref<Object> successor = instantiate("Prefabs/Screens/GamePlay");
    ASSERT_TRUE(runUntil([] { return gamePlay().isBoardBuilt(); }));
    EXPECT_TRUE(controller().isGamePlay);

    successor->destroy();
    runFrames(1);
    EXPECT_FALSE(GamePlay::instance);
    EXPECT_FALSE(controller().isGamePlay);
}

TEST(GamePlay, TheGateStaysShutFromTheResultUntilARescue) {
    buildBoard("1 2");
    outcome().levelResultCalled = true;
    inputGate().EnableGameInput();
    EXPECT_FALSE(inputGate().canBeSwiped());
    outcome().continueLevel();
    inputGate().EnableGameInput();
    EXPECT_TRUE(inputGate().canBeSwiped());
}

// Three requests make two sounds: the first two fall in one step and count as one, and beginStep
// lets the clip play again. Running 0.2 seconds outlasts the 0.1 second delay.
TEST(GamePlay, ALimitedSoundPlaysOnceAStep) {
    buildBoard("1 2");
    audio::takeStarted();
    PlayClipOnce("lockBlast", 0.1f);
    PlayClip("lockBlast");
    runFor(0.2f);
    moveState().beginStep();
    PlayClipOnce("lockBlast");
    EXPECT_THAT(audio::takeStarted(), testing::ElementsAre("lockBlast", "lockBlast"));
}

}  // namespace
}  // namespace puffmere
