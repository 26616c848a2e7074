/*
 * Disturbs a level in play with simulated touches, window changes and direct calls into the game.
 * The entry points keep no state of their own between calls and take their luck from the generator
 * passed in, so adding or reordering draws changes what a given seed does. Two helpers serve them:
 * one turns a found move into a swipe or a tap, the other tells whether the level is still
 * running.
 */
#include "bot/mischief.h"

#include "board/game_play.h"
#include "board/matching/move_finder.h"
#include "board/model/grid.h"
#include "board/outcome.h"
#include "board/powers/disco.h"
#include "board/powers/power_bar.h"
#include "board/powers/power_button.h"
#include "board/powers/powers.h"
#include "board/powers/toolbar_powers.h"
#include "bot/sight.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "drive/finger.h"
#include "drive/level_play.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "save/game_data_manager.h"

namespace puffmere::bot {
namespace {

constexpr float nowAndThen = 0.4f;
constexpr float seldom = 0.15f;
constexpr int triesToAim = 300;
constexpr int scribbleTouches = 100;

bool isPlaying() { return GamePlay::instance && !outcome().gameOver && !outcome().askedOnce; }

CellPos anyCell(Random& chance) { return chance.pick(grid().cells())->pos(); }

void touch(const MatchMaker& move) {
    move.SwapingBlock ? driver::swipeOver(move.CurrentBlock->pos(), move.SwapingBlock->pos())
                      : driver::tapCell(move.CurrentBlock->pos());
}

}  // namespace

void usePowers(Random& chance) {
    // The power is drawn before the odds are tested, so a call that does nothing still advances
    // the generator.
    const GameRewardType power = chance.pick(toolbarPowers).type;
    Object& button = powerBar().button(power).object();
    if (!chance.chance(nowAndThen) || !powerBar().isUsable(power) || !driver::obstacleTo(button).empty()) return;
    gameData().game.addPower(power, 1);
    driver::touch(driver::centreOf(button));
    // Cells are drawn blindly, so tapping goes on until the selection ends, the level stops or 300
    // taps are spent.
    for (int tries = 0; tries < triesToAim && isPlaying() && powers().selected(); ++tries)
        driver::tapCell(anyCell(chance));
    if (isPlaying() && powers().selected()) driver::touch(driver::centreOf(button));
}

void startParties(Random& chance) {
    if (chance.chance(seldom) && !disco().onFireOn) disco().start(disco().StartOnFire(false));
}

void interruptMoves(Random& chance) {
    const MoveList moves = findLineMoves().NormalMatchProbability;
    if (moves.empty() || !chance.chance(nowAndThen)) return;
    touch(chance.pick(moves));
    Application::run(chance.range(0.f, 2.f));
    if (chance.chance(0.5f)) return Screen::setWindowSize({Screen::windowSize().y, Screen::windowSize().x});
    Application::setPaused(true);
    Application::setPaused(false);
}

void scribble(Random& chance) {
    if (!chance.chance(nowAndThen)) return;
    for (int touches = 0; touches < scribbleTouches && isPlaying(); ++touches) {
        // The neighbour may lie off the board, and the touch is then a tap. With a move at hand
        // and a neighbour on the board, the odds are 1/2 move, 1/4 swipe, 1/4 tap.
        const CellPos from = anyCell(chance), to = from + chance.pick(sides);
        const MoveList moves = findLineMoves().NormalMatchProbability;
        if (!moves.empty() && chance.chance(0.5f)) {
            touch(chance.pick(moves));
        } else {
            grid().find(to) && chance.chance(0.5f) ? driver::swipeOver(from, to) : driver::tapCell(from);
        }
    }
}

}  // namespace puffmere::bot
