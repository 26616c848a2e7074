/*
 * Carries out a tap on a piece, by its kind. One that fires is destroyed and its column settled; a
 * butterfly only changes its look and colour, with no check for lines; a teddy changes colour and
 * then has its cell checked for a line. triggerThis awaits the firing and the teddy's turn, so it
 * ends only when their cascades have. Both turning pieces step through the level's colours in the
 * same order.
 */
#include "board/input/piece_taps.h"

#include "board/effects.h"
#include "board/flow/end_of_move.h"
#include "board/help_state.h"
#include "board/input_gate.h"
#include "board/matching/butterflies.h"
#include "board/matching/matched_cells.h"
#include "board/model/block_manager.h"
#include "board/model/cascade.h"
#include "board/model/cell_groups.h"
#include "board/model/piece_pool.h"
#include "board/move_state.h"
#include "board/objectives/moves.h"
#include "board/objectives/score.h"
#include "board/setup/level_colours.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "core/game_controller.h"
#include "core/preference_keys.h"

namespace puffmere {
namespace {

constexpr int positiveAreaScore = 300;

void remember(const IntPref& lesson) {
    // Only the first time writes and saves; later taps find the value set.
    if (lesson.get() != 0) return;
    lesson.set(1);
    preferences().saveSoon();
}

// In the level's order. After a colour that the level lacks comes its first, and after its last comes none.
std::optional<Colour> colourAfter(Colour colour) {
    // In a level with colours A, B and C, B gives C, C gives none, and a colour outside the list
    // gives A. The list must not be empty.
    const std::vector<Colour>& colours = levelColours().ColorComb();
    const auto at = std::ranges::find(colours, colour);
    if (at == colours.end()) return colours.front();
    return at + 1 == colours.end() ? std::nullopt : std::optional(at[1]);
}

Colour firstColour() { return levelColours().ColorComb().front(); }

void recolour(Piece& piece, Colour colour) {
    // Comes before setColour, which overwrites the old colour that the exchange needs.
    piecePool().exchangeSpare(colour, piece.colour);
    piece.setColour(colour);
    spawnEffectAt("Effects/ColourChange", piece, coloured(colour));
}

Routine fire(BlockManager* cell) {
    remember(prefs::PowerBlastByTap);
    if (CellGroups::inAny(cellGroups().positiveAreas, cell)) score().AddScore(positiveAreaScore);
    moves().updateMovesCountText(true);
    moveState().setVarBeforeMove();
    co_await nextFrame();

    // Listed before the cell is destroyed, so that the cascade at the end finds the column.
    work().affectedColumns.add(cell->_ColumnID);
    co_await matchedCells().destroy({cell});
    co_await cascade().CheckAllAffectedColumns(true, false);
}

// Through the level's colours, and then back to neutral.
void turnButterfly(const BlockManager* cell) {
    Piece& butterfly = *cell->_Candy;
    if (!controller().isHelpOnScreen) remember(prefs::rainbowTapedOnce);
    PlayClip("ButterflyChangeClip");

    std::optional<Colour> next = help().guide ? help().guide->butterflyColour(cell) : std::nullopt;
    // With colours A and B, taps lead from neutral to A, to B and back to neutral. A colour from
    // the guide overrides this order.
    if (!next) next = showsOwnColour(butterfly) ? colourAfter(butterfly.colour) : firstColour();
    if (next) {
        recolour(butterfly, *next);
    } else {
        // Only the sprite changes and the colour stays, so the next tap has to ask showsOwnColour
        // whether the butterfly is neutral.
        butterfly.setSprite(neutralButterflySprite);
    }
}

// Free, unless the new colour completes a line.
Routine turnTeddy(BlockManager* cell) {
    Piece& teddy = *cell->_Candy;
    inputGate().DisableGameInput();
    // Read before the family becomes Balloon below, which is what marks later taps.
    const bool firstTap = teddy.family == Family::Teddy;
    PlayClip(firstTap ? "slPopBalloon" : "ButterflyChangeClip");
    if (firstTap) spawnEffectAt("Effects/Smoke", teddy);
    // Unlike a butterfly, it has no neutral step: after the last colour comes the first again.
    recolour(teddy, firstTap ? firstColour() : colourAfter(teddy.colour).value_or(firstColour()));
    teddy.family = Family::Balloon;
    // The name is built from the piece's colour, so this has to follow the recolouring.
    teddy.setSprite(balloonSprite(teddy.colour) + "_ObjA");

    work().affectedBlockTemp.add(cell);
    co_await cascade().CheckAllAffectedColumns(false, true);
    co_await endOfMove().afterMove(false, true);
}

}  // namespace

Routine triggerThis(BlockManager* cell) {
    if (!cell->isPlayable()) co_return;
    // Asked first, so a piece of these kinds fires even if it would also pass a test below. A
    // piece that passes none ignores the tap.
    if (cell->holds(kinds::ignoreForTap)) {
        co_await inlined(fire(cell));
    } else if (cell->holds(PieceKind::Butterfly)) {
        turnButterfly(cell);
    } else if (cell->holds(PieceKind::Teddy) && !cell->_Candy->values.doneChange) {
        co_await inlined(turnTeddy(cell));
    }
}

}  // namespace puffmere
