/*
 * Sets up the toolbar for a level, draws each power as locked or with its stock, and passes clicks
 * on to the code that uses the powers. Locks and stocks are read from the saved game at each
 * redraw, so whoever changes them must ask for a redraw. Of its own state it keeps one flag that
 * opens the controls and two independent reasons for the toolbar to be out of sight. A looping
 * shine and a reminder at the start of a level draw the eye to the buttons.
 */
#include "board/powers/power_bar.h"

#include "board/flow/hud.h"
#include "board/help_state.h"
#include "board/input/board_input.h"
#include "board/outcome.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/free_powers.h"
#include "board/powers/power_button.h"
#include "board/powers/powers.h"
#include "board/powers/toolbar_powers.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "engine/core/arithmetic.h"
#include "engine/ui/button.h"
#include "layout/layout.h"
#include "level/level_document.h"
#include "save/game_data_manager.h"

namespace puffmere {

namespace {

constexpr std::string_view highlightRoutine = "highLight";
constexpr float shineTime = 2;
constexpr float shinePause = 5;
constexpr int retriesBetweenReminders = 10;
constexpr float reminderTime = 3;
constexpr float hideDelay = 1;

int stockOf(GameRewardType power) { return gameData().game.getPowerCount(power); }

// A power unlocks in the level that teaches it. The other tracks teach none, and go by the player's progress.
void unlockPowers() {
    // For an unlock level of 12, the map opens the power in level 12 itself, while another track
    // needs progress to 13 or beyond. Nothing is locked again here.
    const bool onTheMap = currentLevelTrack() == LevelTrack::Normal;
    for (const ToolbarPower& power : toolbarPowers) {
        if (onTheMap ? session().LevelNo == power.unlockLevel() : profile().LastUnlockedLevel > power.unlockLevel())
            gameData().game.setPowerStatus(power.type, true);
    }
}

// Asked before each shine but not during it: a shine that has begun runs its full time.
bool playerIsFreeToLook() {
    const GameController& game = controller();
    return touchGate().isTouchAvailable() && !game.isPowerInUse && !game.isGamePaused && !game.isHelpOnScreen &&
           !disco().onFireOn;
}

}  // namespace

void PowerBar::setUp(const LevelDocument& document) {
    // Unlocking comes first, because the choice of buttons depends on whether the dart is
    // unlocked, and the redraw at the end shows the locks.
    unlockPowers();
    setPowerPositionAndStatus(document.boss.mode != BossMode::None);
    for (const ToolbarPower& power : toolbarPowers) wire(button(power.type).object(), power.tag);
    wire(hud().dragon(), dragonTag);
    wire(hud().comboPower(), comboPowerTag);
    UpdatePowerCount();
    // The locks follow a level that the cloud raised while this one is played: the toolbar shows them as they are
    // now, and the power that this level teaches stays open for it.
    listen(GameData::OnPowerStatusUpdated, [this] {
        unlockPowers();
        UpdatePowerCount();
    });
}

void PowerBar::wire(Object& control, int tag) {
    listen(control.get<Button>().clicked, [this, tag] {
        // Both conditions are read at each click, so the buttons can be wired long before the
        // intro opens them.
        if (controlsOn_ && boardInput().takesButtons()) powers().OnPowerTap(tag);
    });
}

void PowerBar::enableControls() { controlsOn_ = true; }

// There is room for four. Against a boss the dart takes the plus's turn, once it is unlocked.
void PowerBar::setPowerPositionAndStatus(bool isBossMode) const {
    using enum GameRewardType;
    // The first entry of each list is the power left out, and the other four are shown. A boss
    // level with the dart unlocked hides the plus; a boss level without it keeps the usual set and
    // hides the dart.
    const bool withDart = isBossMode && gameData().game.getPowerStatus(Dartpower);
    const auto order = withDart ? std::array{Pluspower, Wrap, Swap, Scissor, Dartpower}
                                : std::array{Dartpower, Pluspower, Swap, Scissor, Wrap};
    for (const GameRewardType power : order) {
        button(power).object().moveToFront();
        button(power).object().setActive(power != order.front());
    }
    // Comes after the buttons are switched on and off, since the layout gives a slot to active
    // children only.
    hud().powerButtons().get<Layout>().layOut();
}

PowerButton& PowerBar::button(GameRewardType power) const {
    return hud().powerButtons().get<PowerButton>(toolbarPower(power).button);
}

// Ownership is not enough: an unlocked dart that is hidden in this level is not usable, so neither
// its stock nor its lack of stock counts towards the video offer.
bool PowerBar::isUsable(GameRewardType power) const {
    return button(power).object().activeSelf() && gameData().game.getPowerStatus(power);
}

void PowerBar::UpdatePowerCount() {
    for (const ToolbarPower& power : toolbarPowers) showStock(power.type);
    dragonBar().refreshLock();
}

void PowerBar::showStock(GameRewardType power) const {
    const bool unlocked = gameData().game.getPowerStatus(power);
    button(power).get<Button>().interactable = unlocked;
    if (unlocked) {
        // The offer matters only for an empty stock; with one or more left, the button shows the
        // count.
        button(power).showStock(stockOf(power), freePowers().isOffered(power));
    } else {
        button(power).showLocked(toolbarPower(power).unlockLevel());
    }
}

int PowerBar::GetTotalPowerCount() const {
    int total = 0;
    for (const ToolbarPower& power : toolbarPowers) {
        // Very large stocks stop at the largest value instead of overflowing to a negative total,
        // which would pass for a shortage.
        if (isUsable(power.type)) total = saturatingAdd(total, stockOf(power.type));
    }
    return total;
}

bool PowerBar::anyOnePowerZero() const {
    return std::ranges::any_of(
        toolbarPowers, [this](const ToolbarPower& power) { return isUsable(power.type) && stockOf(power.type) < 1; });
}

Routine PowerBar::hidePowers() {
    co_await seconds(hideDelay);
    // Raised after the delay, so for the first second awaitsShowPowers still answers false.
    HidePowerActivated = true;
    hud().slide(HudPart::Pause, Slide::Out);
    slideToolbar();
}

void PowerBar::showPowers() {
    HidePowerActivated = false;
    hud().slide(HudPart::Pause, Slide::In);
    slideToolbar();
}

void PowerBar::setPowerContainer(bool hide) {
    // Kept apart from the tutorial's flag, so that the end of the disco does not bring back a
    // toolbar that a tutorial is still hiding.
    hidden = hide;
    slideToolbar();
}

// The finale sends the toolbar away for good.
void PowerBar::slideToolbar() const {
    // Worked out afresh from all the reasons at each call: one is enough to keep the toolbar out,
    // and it returns when none is left.
    hud().slide(HudPart::Powers, hidden || HidePowerActivated || outcome().askedOnce ? Slide::Out : Slide::In);
}

void PowerBar::StartHighlightingPower() {
    // A second call while the loop runs does nothing, so two shines never overlap.
    if (!isRunning(highlightRoutine)) start(highLight(), highlightRoutine);
}

void PowerBar::StopHighlightingPower() {
    stop(highlightRoutine);
    // The loop may have been stopped in the middle of a shine, with its button still lit.
    for (const ToolbarPower& power : toolbarPowers) button(power.type).setShining(false);
}

Routine PowerBar::highLight() {
    for (;;) {
        co_await until(playerIsFreeToLook);
        // Gathered anew in each round, because stocks and locks change during play. Locked and
        // empty buttons show no count and drop out.
        std::vector<Ref<PowerButton>> canHighLight = hud().powerButtons().all<PowerButton>();
        std::erase_if(canHighLight, [](const Ref<PowerButton>& candidate) { return !candidate->showsCount(); });
        if (!canHighLight.empty()) {
            const Ref<PowerButton> chosen = decorRng().pick(canHighLight);
            chosen->setShining(true);
            co_await seconds(shineTime);
            chosen->setShining(false);
        }
        // Also needed when nothing could shine: the wait at the top may be over at once, and
        // without this pause the loop would spin without ever yielding.
        co_await seconds(shinePause);
    }
}

Routine PowerBar::callHighlightPowerOnStart() {
    const LevelData* progress = gameData().levels.GetLevelData(session().LevelNo);
    if (session().LevelNo != profile().LastUnlockedLevel || !progress) co_return;
    // Reminds at 10, 20, 30 retries and so on. Zero has to be excluded by itself, since it too
    // divides by ten without a remainder.
    if (progress->LevelRetry == 0 || progress->LevelRetry % retriesBetweenReminders != 0) co_return;
    // In the toolbar's own order, as the player reads it; a locked power is passed over.
    for (const Ref<Object>& child : hud().powerButtons().children()) {
        if (!child->activeSelf() || child->child("disableBG").activeSelf()) continue;
        PowerButton* found = child->tryGet<PowerButton>();
        if (!found) continue;
        const Ref<PowerButton> power(found);
        // Off and then on, so that the sparkles start afresh even if they were already showing.
        power->setIndicated(false);
        power->setIndicated(true);
        co_await seconds(reminderTime);
        // The button may have gone during the wait, so the reference is tested again.
        if (power) power->setIndicated(false);
    }
}

}  // namespace puffmere
