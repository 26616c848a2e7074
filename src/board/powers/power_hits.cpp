/*
 * Carries out the powers that are aimed at a cell. Each blast or hammer blow closes the input,
 * lets its effect play, damages the cells, waits for the board to settle and then releases the
 * flag that keeps other powers out. They differ in how the action ends: the blasts set the move's
 * flags and let the settling board finish it, while the hammer starts the end of the move itself.
 * Pieces that need special treatment go through a shared direct hit, which sorts them by kind.
 */
#include "board/powers/power_hits.h"

#include "board/destruction/blasts.h"
#include "board/destruction/cell_damage.h"
#include "board/destruction/destruction.h"
#include "board/destruction/dimming.h"
#include "board/destruction/piece_hits.h"
#include "board/effects.h"
#include "board/flow/end_of_move.h"
#include "board/game_play.h"
#include "board/hazards/colour_generators.h"
#include "board/input_gate.h"
#include "board/matching/matched_cells.h"
#include "board/matching/specials.h"
#include "board/model/block_manager.h"
#include "board/model/cascade.h"
#include "board/model/locks.h"
#include "board/model/piece_lists.h"
#include "board/move_state.h"
#include "board/objectives/collection.h"
#include "board/objectives/feeding.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/powers/targeting_view.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "core/game_controller.h"
#include "level/level_document.h"

namespace puffmere {

namespace {

constexpr float markerDepth = -2.9f;
constexpr float chargeDepth = -3;
constexpr float hammerDepth = -9;
constexpr float fuseTime = 0.5f;
constexpr float swingTime = 0.6f;
constexpr float hitPause = 0.2f;
constexpr float restAfterBlast = 1;
// The side of the square: 5 cells reach two cells out from the centre in each direction.
constexpr int bombSize = 5;
constexpr int tornGiftBonus = 3000;

// What sets the bomb and the plus apart; their course is the same. The area is a plain function
// pointer, so the functions given below cannot capture anything.
struct PowerBlast {
    std::string_view charge;
    std::string_view sound;
    CellList (*area)(BlockManager*);
};

constexpr PowerBlast bombBlast{"Prefabs/GamePlay/BombPower", "WrapBlastClip", [](BlockManager* cell) {
                                   return blasts().GetSquareMatrix(cell, bombSize, true, true, true, true);
                               }};
constexpr PowerBlast plusBlast{"Prefabs/GamePlay/ArrowPower", "plusArrowBlast", [](BlockManager* cell) {
                                   return blasts().GetEntireLineByBlock(cell, LineShape::RowAndColumn, true, true);
                               }};

Vec3 inFrontOf(const BlockManager* cell, float depth) { return cell->worldPosition() + Vec3(0, 0, depth); }

// The description is taken by value, so the routine holds its own copy across its waits.
Routine blast(PowerBlast power, BlockManager* cell) {
    controller().isPowerInUse = true;
    inputGate().DisableGameInput();
    spawnEffect(power.charge, inFrontOf(cell, chargeDepth), {}, fuseTime);
    co_await seconds(fuseTime);

    PlayClipOnce(power.sound);
    // The chosen cell takes its direct hit first, and the area is gathered only after that, from
    // the board as the hit has left it.
    co_await inGamePowerBlastEffectOnBlock(cell);
    for (BlockManager* taken : power.area(cell)) {
        // Each destruction runs as a routine of its own and is not awaited, so the whole area goes
        // at once. The columns are noted for the settling that follows.
        destruction().start(destruction().DestroyThisCandy(taken, 0));
        work().affectedColumns.add(taken->_ColumnID);
    }
    // The quiet board ends the action, without counting it.
    moveState().finishMoveCalled = false;
    moveState().checkAgainAfterMove = true;
    co_await inlined(settleBoard());

    // The power still counts as in use for this second, so no other can be selected while the
    // blast dies away.
    co_await seconds(restAfterBlast);
    controller().isPowerInUse = false;
}

// The number on show and the real counter are separate values, and each drops by one. A counter of
// 2 survives one hit and is spent by the next; later hits on a spent charger change nothing.
void hitCharger(Piece& charger) {
    if (charger.values.spent) return;
    charger.showCounter(charger.values.shown - 1);
    if (--charger.values.counter < 1) charger.spendCounter();
}

// As a key that sets out and arrives in the same moment.
void hitLock(const Ref<Piece>& lock) {
    feeding().destroyCandiesForLock(lock);
    // A counter of 3 takes three hits. The last one does not destroy the lock here, but puts it on
    // the list of locks that are ready to go.
    if (--lock->values.counter > 0) return;
    lock->spendCounter();
    locks().locksReadyToBlast.add(lock);
}

Routine hammerPiece(BlockManager* cell) {
    work().affectedBlockTemp.add(cell);
    work().affectedColumns.add(cell->_ColumnID);
    // Tested before the sturdy kinds, so that a hammered gift is torn open completely. The tearing
    // runs on its own, and the hammer goes on to the cell beneath without waiting for it.
    if (cell->holds(PieceKind::Gift)) {
        gamePlay().start(tearSurprisePower(cell));
    } else if (cell->holds(kinds::withstandsHammer)) {
        co_await inGamePowerBlastEffectOnBlock(cell);
    } else if (cell->_Candy) {
        // An ordinary piece goes the way of a match, as a group of one.
        matchedCells().addToMatchedBlock({cell}, false);
    }
}

}  // namespace

// Not a coroutine itself: the marker appears and the targeting view closes at the call, and only
// the blast is left to the returned routine. Any power other than the wrap fires the plus, so
// callers must pass one of these two.
Routine MakePower(GameRewardType power, BlockManager* cell) {
    spawnEffect("Effects/Powers/Place", inFrontOf(cell, markerDepth));
    targetingView().endTapToGeneratePowerAnim();
    return power == GameRewardType::Wrap ? wrapInGamePowerBlast(cell) : ArrowInGamePowerBlast(cell);
}

Routine MakeRainbowPower(BlockManager* cell) {
    spawnEffect("Effects/Powers/Place", inFrontOf(cell, markerDepth));
    // The marker is shown either way; without a free balloon the routine ends here.
    if (cell->holdsFreeBalloon())
        co_await specials().AddPowerEffectToCandy(cell, PowerType::Butterfly, {.generatedByMove = true});
}

Routine wrapInGamePowerBlast(BlockManager* b) { return blast(bombBlast, b); }

Routine ArrowInGamePowerBlast(BlockManager* b) { return blast(plusBlast, b); }

// The last action is still closed, so the quiet board ends nothing, and the hammer ends its own.
Routine HitWithHammer(BlockManager* cell) {
    inputGate().DisableGameInput();
    // Assigned for every target, so that a blow on another kind also clears what an earlier power
    // left behind.
    cellDamage().usedPowerOnButterfly = cell->holds(PieceKind::NettedButterfly);
    spawnEffect("Effects/Powers/Hammer", inFrontOf(cell, hammerDepth));
    PlayClip("pinIntro");
    // Sound and damage wait until the hammer has come down.
    co_await seconds(swingTime);

    PlayClip("pinHit");
    targetingView().stopWobbling();
    // A cell that is not playable skips the piece's part, but its own energy is still lowered
    // below.
    if (cell->isPlayable()) co_await inlined(hammerPiece(cell));
    cellDamage().DowngradeBlockEnergy(cell, false, HitSource::Match);
    targetingView().endTapToGeneratePowerAnim();
    co_await inlined(settleBoard());

    controller().isPowerInUse = false;
    endOfMove().start(endOfMove().afterMove(false, true));
}

Routine inGamePowerBlastEffectOnBlock(BlockManager* Block) {
    // Holds on to the piece itself, whatever happens to the cell in the meantime. An empty cell
    // returns without the pause.
    const Ref<Piece> piece = Block->_Candy;
    if (!piece) co_return;
    switch (piece->kind) {
        case PieceKind::PowerCharger: hitCharger(*piece); break;
        case PieceKind::ColourGenerator: colourGenerators().affectedColorGenerator.add(Block); break;
        // Falls through on purpose: after the flag, the butterfly is matched like the robot and
        // the bag.
        case PieceKind::NettedButterfly: cellDamage().usedPowerOnButterfly = true; [[fallthrough]];
        case PieceKind::Robot:
        case PieceKind::CandyBag: matchedCells().addToMatchedBlock({Block}, false); break;
        case PieceKind::Lock: hitLock(piece); break;
        case PieceKind::Gift: hitGift({Block, piece}); break;
        // Other kinds get no direct hit and cost no pause; they are left to the caller's own
        // damage.
        default: co_return;
    }
    co_await seconds(hitPause);
}

Routine tearSurprisePower(BlockManager* b) {
    if (!b->holds(PieceKind::Gift)) co_return;
    const Ref<Piece> gift = b->_Candy;
    // Taken off the list before the first wait, so that nothing working from the list finds a gift
    // that is already opening.
    pieceLists().surprisePowerCandyContainer.remove(gift);
    if (objectives().isOpen(OrderId::Gift)) {
        dimming().BlackBgAnimForBlast();
        collection().flyGift(*gift);
    }
    // Counted whether or not the order is open; only the dimming and the flight depend on that.
    objectives().count(OrderId::Gift);
    score().AddScore(giftScore(gift->values.total) + tornGiftBonus, b->worldPosition(), gift->colour);

    PlayClip("surprisePowerTear");
    PlayClip(fmt::format("surprisePowerGenerated{}", seasonSuffix()));
    dimming().BlackBgAnimForSurprise();
    spawnEffectAt("Effects/GiftOpening", gift,
                  {{"colour", number(gift->colour)}, {"season", std::string(seasonSuffix())}});

    // The flight, the score and the effect above are given the piece while it is still a gift. The
    // same piece lives on: it turns plain here and is then made into the special.
    gift->become(PieceKind::Plain);
    const PowerType special = randomPower(level().surprises.surprisePowers);
    co_await inlined(specials().AddPowerEffectToCandy(b, special, {.generatedByMove = true}));
    gift->values.fromGiftTear = true;
}

}  // namespace puffmere
