/*
 * Takes the level from its scene objects to its intro. onCreate finds the board's roots and hides
 * the board, onStart silences the music and pauses the game, and a routine then awaits the board
 * builder before it starts the intro.
 */
#include "board/game_process.h"

#include "board/flow/intro.h"
#include "board/game_play.h"
#include "board/input/board_input.h"
#include "board/setup/board_builder.h"
#include "core/game_controller.h"
#include "core/sound_switches.h"

namespace puffmere {

void GameProcess::onCreate() {
    gameBoard = child("Board");
    _BlockRoot = gameBoard->child("_BlockRoot");
    _CandyRoot = gameBoard->child("_CandyRoot");
    _GarbaseRoot = gameBoard->child("_GarbaseRoot");
    _Temp = gameBoard->child("_Temp");
    boardCam = Object::findActive("Camera-Gameplay");
    gameBoard->hide();
}

void GameProcess::onStart() {
    // Both are the intro's to undo.
    sounds().stopBackgroundMusic();
    controller().isGamePaused = true;
    start(SetGameProcess());
}

Routine GameProcess::SetGameProcess() {
    co_await nextFrame();
    co_await LoadLevel();
    // LoadLevel also ends normally when no board was built, so the question is asked again here;
    // without a board the intro does not start.
    if (gamePlay().isBoardBuilt()) intro().start(intro().SetGamePlay());
}

Routine GameProcess::LoadLevel() {
    co_await boardBuilder().initLevel();
    if (gamePlay().isBoardBuilt()) boardInput().CalculateMinimumSwipe();
}

}  // namespace puffmere
