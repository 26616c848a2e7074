/*
 * Keeps the fill of the disco gauge and carries it from level to level through the preferences.
 * `scaleVal` holds the missing share, so collecting a ball lowers it and zero means full. Changes
 * go to `look()`, which animates the bar and lights it once it is full and unlocked.
 */
#include "board/powers/dragon_bar.h"

#include "board/destruction/disco_balls.h"
#include "board/flow/hud.h"
#include "board/game_play.h"
#include "board/objectives/score.h"
#include "board/outcome.h"
#include "board/powers/dragon_particles.h"
#include "board/powers/power_lessons.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "save/game_data_manager.h"

namespace puffmere {

namespace {

constexpr int unlockLevel = 9;
constexpr float ballFlightTime = 1;
constexpr float extraOnFireFill = 1.5f;
constexpr int boughtFillScore = 7500;

bool isUnlocked() { return prefs::dragonBarEnabled.get() == 1; }

// Off the map, only after the level that teaches it has been won.
bool playerHasReachedIt() {
    if (currentLevelTrack() != LevelTrack::Normal) return profile().LastUnlockedLevel > unlockLevel;
    // The higher of the two counts: replaying level 3 with level 12 unlocked passes, and so does
    // playing level 9 itself.
    return std::max(session().LevelNo, profile().LastUnlockedLevel) >= unlockLevel;
}

}  // namespace

// Rounds down, so 100 is not shown too early: 0.9 missing gives 10, and 0.004 missing gives 99.
int getPercentOfVal(float scaleVal) {
    // Rounded on its own: fused with the subtraction, a tenth would read 9 % on some processors.
    const float missing = 100 * scaleVal;
    return static_cast<int>(std::floor(100 - missing));
}

dragonParticles& DragonBar::look() const { return hud().dragon().get<dragonParticles>(); }

Ref<Object> DragonBar::ballIcon() const { return hud().dragon().child("Dragon/ball"); }

// A bar that is not full takes taps too; a full one refuses them until `look()` is ready.
bool DragonBar::takesTaps() const { return isUnlocked() && (!onFireBarFull() || look().isReady()); }

void DragonBar::refreshLock() const {
    if (playerHasReachedIt() && !isUnlocked()) {
        prefs::dragonBarEnabled.set(1);
        preferences().saveSoon();
    }
    look().showLock(isUnlocked() ? std::nullopt : std::optional(unlockLevel));
}

void DragonBar::UpdateDragonBar() {
    scaleVal = std::clamp(prefs::dragonBar.get(), 0.f, 1.f);
    if (!onFireBarFull()) look().deactivateOnFireParticles();
    // Sets the display before `showFill`, whose animation then starts at its own target and plays
    // no filling sound.
    look().setPercent(getPercentOfVal(scaleVal));
    showFill(true);
}

void DragonBar::saveDragonBar() const {
    prefs::dragonBar.set(scaleVal);
    preferences().saveSoon();
}

void DragonBar::resetDragonBar() {
    scaleVal = 1;
    saveDragonBar();
    look().deactivateOnFireParticles();
    look().setPercent(0);
}

// A tutorial's step overrides the rest. Otherwise the purchase turns a step of 0.1 into 0.15.
float DragonBar::ballFill() const {
    if (powerLessons().ballFill) return *powerLessons().ballFill;
    const float step = onFireBarFill(gamePlay().episodeNo);
    return gameData().game.isSet(GameField::DoubleBalloonsInApp) ? step * extraOnFireFill : step;
}

Routine DragonBar::DragonCollected(Ref<Object> DragonBall) {
    if (DragonBall) {
        co_await seconds(ballFlightTime);
        // Tested again, since the ball may have been destroyed during its flight.
        if (DragonBall) DragonBall->destroy();
    }
    // Any surplus is lost: with 0.05 missing, a step of 0.1 ends at 0.
    scaleVal = std::max(0.f, scaleVal - ballFill());
    saveDragonBar();
    look().burst();
    showFill(false);
    if (onFireBarFull() && !outcome().decided()) powerLessons().dragonBarFilled.raise();
}

void DragonBar::barFillCall(bool isFromHelp) {
    score().AddScore(boughtFillScore);
    scaleVal = 0;
    // Returns before the save, so the stored fill stays as it was, and the disco ball animation is
    // left out.
    if (isFromHelp) return showFill(false);
    saveDragonBar();
    start(StartDiscoBallAnimation());
}

void DragonBar::showFill(bool isLevelStart) const {
    look().MoveBarParticle(scaleVal);
    if (onFireBarFull() && isUnlocked()) look().OnFireBarFull(isLevelStart);
}

}  // namespace puffmere
