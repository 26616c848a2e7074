/*
 * Turns presses on the power buttons and taps on cells into paid and counted actions. A press
 * either selects a power, cancels the selected one, throws the dart or leads to more supplies; a
 * later tap on a cell sets the selected power off. No more than one power is selected at a time,
 * and the controller's flag stays up from selection until the action has ended, which shuts out a
 * second. A selected power is paid for at once but counted as used only when it acts. Tutorials
 * pass through the same methods, with their own exceptions.
 */
#include "board/powers/powers.h"

#include "board/flow/level_services.h"
#include "board/help_state.h"
#include "board/input/board_input.h"
#include "board/input_gate.h"
#include "board/matching/hint.h"
#include "board/model/block_manager.h"
#include "board/objectives/score.h"
#include "board/powers/combo_power.h"
#include "board/powers/dart.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/free_powers.h"
#include "board/powers/power_bar.h"
#include "board/powers/power_button.h"
#include "board/powers/power_hits.h"
#include "board/powers/power_lessons.h"
#include "board/powers/shop_roles.h"
#include "board/powers/swap_power.h"
#include "board/powers/targeting_view.h"
#include "board/powers/targets.h"
#include "board/powers/toolbar_powers.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/press.h"
#include "engine/audio/audio.h"
#include "engine/storage/preferences.h"
#include "save/game_data_manager.h"
#include "save/player_counters.h"

namespace puffmere {

namespace {

constexpr float dragonPressTime = 2;

int stockOf(GameRewardType power) { return gameData().game.getPowerCount(power); }

// Saves and shows the change together, so the button never lags behind the stock.
void changeStock(GameRewardType power, int amount) {
    gameData().game.addPower(power, amount);
    powerBar().showStock(power);
}

void noteEmptyStock(GameRewardType power) {
    if (stockOf(power) < 1) IntPref{std::string(toolbarPower(power).freeUsedKey)}.set(1);
}

void offerMore(GameRewardType power) {
    if (freePowers().isOffered(power)) {
        freePowers().PowerWatchVideoCondition(power);
    } else {
        showShop(power);
    }
}

// True if it took a power. A tutorial takes one only the first time that it is played, and only if there is one.
bool pay(GameRewardType power, bool forLesson) {
    if (forLesson) {
        // The mark is set before the stock is checked, so the first lesson uses up its turn even
        // when there is nothing to take. With a stock of 3, the first lesson leaves 2, and a
        // replay returns false and leaves it at 2.
        const IntPref helpDone{std::string(toolbarPower(power).helpDoneKey)};
        if (helpDone.get() != 0) return false;
        helpDone.set(1);
        preferences().saveSoon();
    }
    if (stockOf(power) < 1) return false;
    changeStock(power, -1);
    return true;
}

void startParty() {
    disco().start(disco().StartOnFire(false));
    dragonBar().resetDragonBar();
}

}  // namespace

bool boardTakesPresses() {
    return touchGate().isTouchAvailable() && inputGate().canBeSwiped() && !controller().isGamePaused &&
           !controller().isHelpOnScreen;
}

void acknowledgePress(Ref<Object> button) {
    touchGate().DisableTouchForDelay();
    AddButtonTouchEffect(button, "BottomPowerTapSound");
}

// Called when a power acts, not when it is selected, so a cancelled one is never counted.
void countPowerUse(GameRewardType power) {
    PlayerCounters::UpdateUsedPowerCount(power);
    gameData().statistics.UpdateInGamePowerInLevel(1);
}

void Powers::OnPowerTap(int powerID) {
    boardInput().ClearTappedObjects();
    // The dragon and the combo have their own paths and are dealt with before the table is
    // searched. A tag found nowhere does nothing.
    if (powerID == dragonTag) return TriggerOnFirePower();
    if (powerID == comboPowerTag) return comboPower().ComboPowerClicked();
    const auto power = std::ranges::find(toolbarPowers, powerID, &ToolbarPower::tag);
    if (power != toolbarPowers.end()) TriggerPower(power->type);
}

void Powers::TriggerPower(GameRewardType power, bool skipedFromHelp) {
    if (selected_ == power) {
        // A second press on the selected power asks to take it back. The player needs touch to be
        // open and no lesson holding the power, while skipping the tutorial passes both tests. The
        // swap power can still refuse.
        const bool mayCancel = skipedFromHelp || (touchGate().isTouchAvailable() && !heldByLesson_);
        if (mayCancel && swapPower().canRevertSwapPower()) cancel(!skipedFromHelp || power == GameRewardType::Swap);
        return;
    }
    // A skip for a power that is not selected has nothing to undo, and must not select it instead.
    if (skipedFromHelp || selected_ || controller().isPowerInUse) return;

    // An awaited press passes by the tests of board and lock on the next line, which an ordinary
    // press has to meet.
    const bool forLesson = tutorialSwitches().showHelp && powerLessons().awaitedPress == power;
    if (!forLesson && !(boardTakesPresses() && gameData().game.getPowerStatus(power))) return;
    acknowledgePress(powerBar().button(power).object());
    if (forLesson) {
        // Cleared before the event, so that a listener can already name the next press that it
        // waits for.
        powerLessons().awaitedPress.reset();
        powerLessons().pressed.raise(power);
    }

    if (!forLesson && stockOf(power) < 1) {
        offerMore(power);
    } else if (power == GameRewardType::Dartpower) {
        throwDart(forLesson);
    } else {
        // The result is not needed: an ordinary press has stock at this point, and a lesson goes
        // on even if nothing was taken.
        pay(power, forLesson);
        heldByLesson_ = forLesson;
        select(power);
    }
    // Comes after the payment, so that taking the last one is noted: a stock of 1 is 0 by now. A
    // press on an empty button is noted as well.
    noteEmptyStock(power);
}

// Whatever is switched on here has its counterpart in cancel, so a change to one needs a look at
// the other.
void Powers::select(GameRewardType power) {
    selected_ = power;
    controller().isPowerInUse = true;
    score().specialScoreMultiplier = toolbarPower(power).scoreMultiplier;
    hint().StopHint();
    powerBar().button(power).startPowerBtnAnim();
    targetingView().startTapToGeneratePowerAnim(power);
}

void Powers::cancel(bool refund) {
    // Reads the selection without a test, so it may be called only while a power is selected. The
    // value is taken out first, because the lines below still need it.
    const GameRewardType power = *std::exchange(selected_, std::nullopt);
    controller().isPowerInUse = false;
    score().specialScoreMultiplier = 1;
    hint().StartHint();
    powerBar().button(power).endPowerBtnAnim();
    targetingView().endTapToGeneratePowerAnim();
    if (refund) changeStock(power, 1);
    touchGate().DisableTouchForDelay();
}

void Powers::throwDart(bool forLesson) {
    // Leaves before the payment, so a dart pressed without a boss costs nothing.
    if (!isBossLevel()) return powerLessons().dartRefused.raise();
    // Counted only if one was really taken; a replayed lesson throws its dart without paying or
    // counting.
    if (pay(GameRewardType::Dartpower, forLesson)) countPowerUse(GameRewardType::Dartpower);
    start(DartHitPower(true));
}

void Powers::aimAt(BlockManager* cell) {
    if (!selected_ || !cell || !inputGate().canBeSwiped()) return;
    // Copied, because the selection is cleared before the power's last use below.
    const GameRewardType power = *selected_;
    if (!acceptsTarget(power, *cell) || swapPower().hasPicked(cell)) return;
    // An unset function allows every cell that the power accepts.
    if (powerLessons().mayAimAt && !powerLessons().mayAimAt(cell)) return;
    powerLessons().aimed.raise(power, cell);

    if (power == GameRewardType::Swap) {
        // The selection lasts until pick returns true, so the swap can go on to take another cell.
        if (swapPower().pick(cell)) selected_.reset();
        return;
    }
    // Only the selection ends here. The controller's flag stays up until the started routine
    // lowers it, and keeps other presses out until then.
    selected_.reset();
    powerBar().button(power).endPowerBtnAnim();
    countPowerUse(power);
    // The scissor's button wields the hammer. The swap has returned above and the dart is never
    // selected, so what remains is the wrap or the plus.
    start(power == GameRewardType::Scissor ? HitWithHammer(cell) : MakePower(power, cell));
}

void Powers::placeRainbow(BlockManager* cell) {
    if (!cell || !inputGate().canBeSwiped()) return;
    PowerLessons& lessons = powerLessons();
    if (tutorialSwitches().showHelp && lessons.rainbowCell) {
        // During the lesson a tap on any other cell is ignored, and the lesson goes on waiting.
        if (cell->pos() != *lessons.rainbowCell) return;
        lessons.rainbowCell.reset();
        lessons.rainbowPlaced.raise();
    } else if (!cell->holdsFreeBalloon()) {
        return;  // it turns a balloon into a butterfly, and waits for one
    }
    makeRainbowPower = false;
    start(MakeRainbowPower(cell));
}

void Powers::TriggerOnFirePower() {
    if (disco().onFireOn || selected_ || controller().isPowerInUse) return;
    // Outside a tutorial, a lesson that is still set has no effect.
    const DragonLesson lesson = tutorialSwitches().showHelp ? powerLessons().dragon : DragonLesson::None;
    if (lesson == DragonLesson::None && !(boardTakesPresses() && dragonBar().takesTaps())) return;
    // The shop would not open, and the lesson would be lost.
    if (lesson == DragonLesson::OpensShop && !touchGate().isTouchAvailable()) return;

    sounds().PlayBtnSound();
    controller().isPowerInUse = true;
    // Lowers the flag after two seconds, whichever way the press is answered below.
    start(disablePowerInUse());

    if (lesson != DragonLesson::None) {
        // Reset before the event, so that a listener can set the lesson for the next press; the
        // local copy decides what this one does.
        powerLessons().dragon = DragonLesson::None;
        if (lesson == DragonLesson::OpensShop) CallDragonShop(true);
        powerLessons().dragonPressed.raise();
        if (lesson == DragonLesson::StartsParty) startParty();
    } else if (dragonBar().onFireBarFull()) {
        // Only a party from a bar that the player has filled counts as a use; one started by a
        // lesson does not.
        gameData().statistics.UpdateInGamePowerInLevel(1);
        startParty();
    } else {
        CallDragonShop(false);
    }
}

Routine Powers::disablePowerInUse() {
    co_await seconds(dragonPressTime);
    controller().isPowerInUse = false;
    // Music that is still playing is left alone; only silence brings the background music back.
    if (!audio::isMusicPlaying()) sounds().playBackgroundMusic();
}

}  // namespace puffmere
