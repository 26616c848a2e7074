/*
 * Collects two picks and then runs the trick that exchanges them. pick() lifts the first piece and
 * keeps it in first_; the next pick starts swappingProcess if that piece still stands in its cell,
 * and otherwise takes its place as the first. The routine hides both pieces, hands the exchange to
 * swaps(), closes the targeting view and last of all clears isPowerInUse.
 */
#include "board/powers/swap_power.h"

#include "board/effects.h"
#include "board/game_process.h"
#include "board/input_gate.h"
#include "board/matching/swaps.h"
#include "board/model/block_manager.h"
#include "board/powers/power_bar.h"
#include "board/powers/power_button.h"
#include "board/powers/power_lessons.h"
#include "board/powers/powers.h"
#include "board/powers/targeting_view.h"
#include "board/sounds.h"
#include "core/game_controller.h"
#include "engine/render/animator.h"

namespace puffmere {

namespace {

constexpr float liftedDepth = -1.2f;
constexpr float pickedScale = 1.3f;
constexpr float pickTime = 0.2f;
constexpr float wandBeat = 0.3f;
constexpr float sinkDelay = 0.15f;
constexpr float sinkTime = 0.5f;
constexpr float sinkDepth = 0.5f;
constexpr float hiddenTime = 0.9f;

// The templates of the props stand around the middle of their cell.
Object& placeProp(std::string_view path, const BlockManager* cell) {
    Object& prop = instantiate(path, gameProcess()._Temp);
    prop.setXY(cell->position());
    return prop;
}

void sink(const Ref<Piece>& piece, Object& hat) {
    hat.get<Animator>().trigger("StartHatAnimation");
    scaleTo(piece, 0.f, sinkTime).delay(sinkDelay).ease(Ease::InQuad);
    moveBy(piece, {0, -sinkDepth}, sinkTime).delay(sinkDelay).ease(Ease::InBack);
}

}  // namespace

// Compares the piece as well as the cell, as the cell may by now hold another piece or none.
bool SwapPower::Pick::isInPlace() const { return cell && piece && cell->_Candy == piece && cell->isPlayable(); }

// Does nothing for an empty pick, so pick() can call it before any first choice. The hat goes even
// if the piece is already gone.
void SwapPower::Pick::putDown() const {
    if (!cell) return;
    hat->destroy();
    if (!piece) return;
    piece->object().position.z = 0;
    scaleTo(piece, 1.f, pickTime);
}

bool SwapPower::pick(BlockManager* cell) {
    // The cell must hold a piece, which is used here unchecked.
    cell->_Candy->object().position.z = liftedDepth;
    if (first_.isInPlace()) {
        // With first_ emptied, hasPicked and canRevertSwapPower answer as if nothing were picked,
        // while the trick runs on its own copies.
        start(swappingProcess(std::exchange(first_, {}), {cell, cell->_Candy, nullptr}));
        return true;
    }
    // A conveyor may have carried the first pick away; the player then picks anew.
    first_.putDown();
    first_ = {cell, cell->_Candy, placeProp("Prefabs/Popups/HatAnimation", cell)};
    scaleTo(first_.piece, pickedScale, pickTime);
    PlayClip("FirstHatsound");
    powerLessons().swapPicked.raise(1);
    return false;
}

Routine SwapPower::swappingProcess(Pick first, Pick second) {
    inputGate().DisableGameInput();
    PlayClip("AbraKaDabra");
    PlayClip("secondHatsound", wandBeat);
    const Ref<Object> stick = placeProp("Prefabs/Popups/Stick", second.cell);
    co_await seconds(wandBeat);
    spawnEffectAt("Effects/Powers/HatParticle", second.cell->_Block);
    co_await seconds(wandBeat);

    second.hat = placeProp("Prefabs/Popups/HatAnimation_red", second.cell);
    countPowerUse(GameRewardType::Swap);
    first.hat->child("backLite").hide();
    sink(first.piece, *first.hat);
    sink(second.piece, *second.hat);
    // The sinking ends after 0.15 + 0.5 = 0.65 s, so both pieces are out of sight for 0.25 s
    // before they are exchanged.
    co_await seconds(hiddenTime);
    powerLessons().swapPicked.raise(2);

    powerBar().button(GameRewardType::Swap).endPowerBtnAnim();
    targetingView().stopWobbling();
    for (const Pick& pick : {first, second}) {
        pick.piece->object().position.z = 0;
        pick.hat->destroy(0.1f);
        spawnEffectAt("Effects/Powers/HatVanish", pick.cell->_Block);
    }
    stick->destroy(0.1f);
    // Not awaited: the two waits below run beside the exchange. Counted from the start of the
    // trick, the view closes after 1.9 s and the power is released after 2.6 s.
    swaps().start(swaps().ReplaceThisCandys(first.cell, second.cell));
    co_await seconds(0.4f);
    targetingView().endTapToGeneratePowerAnim();
    co_await seconds(0.7f);
    controller().isPowerInUse = false;
}

}  // namespace puffmere
