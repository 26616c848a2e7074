/*
 * Turns changes of the window's size into one ordered announcement, and keeps the state of the
 * rotation lock. A resize sets currentOrientation, has the aspect manager measure the screen and
 * adapt cameras and canvases, and then raises OnOrientationChanged. Separately, locks and unlocks
 * go through locked_ and hardLocked_ before they reach Screen. A return of focus applies the
 * auto-rotation setting anew, in its hard form.
 */
#include "layout/orientation_detector.h"

#include "core/constants.h"
#include "core/profile.h"
#include "core/rotation_lock.h"
#include "core/screen_roles.h"
#include "core/window_stack.h"
#include "engine/render/screen.h"
#include "layout/screen_aspect.h"

namespace puffmere {
namespace {

// Its tutorial points at places on the screen, which must not move under it.
constexpr int fixedTutorialLevel = 10;

Orientation shapeOfScreen() {
    return Screen::size().x > Screen::size().y ? Orientation::LandscapeLeft : Orientation::Portrait;
}

// While this holds, reapplySetting() leaves an existing lock in place even with auto-rotation on.
bool levelHoldsTheLock() {
    const GameController& game = controller();
    return game.isGamePlay &&
           ((game.level && game.level->isPartyOn()) || game.isGamePaused || windows().PeekWindowName() == "Rescue");
}

// The touch gate and the back key below ask through these.
[[maybe_unused]] const bool rotationLockEntered =
    (RotationLock::lock = [] { orientation().LockOrientation(false); },
     RotationLock::unlock = [] { orientation().UnlockOrientation(false); },
     RotationLock::landscapeAllowed = [] { return OrientationDetector::DoAllowLandscapeOrientation; }, true);

}  // namespace

void OrientationDetector::onCreate() {
    if (!settleIn()) return;
    currentOrientation = shapeOfScreen();
    laidOutSize_ = Screen::size();
    listen(Screen::resized, [this] { CheckOrientation(); });
    listen(Application::focusChanged, [this](bool focused) {
        if (focused) reapplySetting(true);
    });
}

void OrientationDetector::CheckOrientation() {
    if (laidOutSize_ == Screen::size()) return;
    // Set before the announcement, as cameras and canvases already ask isLandscape() while they
    // are resized.
    currentOrientation = shapeOfScreen();
    ChangeOrientation();
}

void OrientationDetector::ChangeOrientation() {
    laidOutSize_ = Screen::size();
    aspect().RecalculateResolution();
    OnOrientationChanged.raise(currentOrientation);
}

void OrientationDetector::LockOrientation(bool doHardLock) {
    hardLocked_ |= doHardLock;
    locked_ = true;
    // Drops an unlock that is still waiting, which would otherwise release the screen after this
    // lock.
    cancelCalls("unlock");
    Screen::setRotationLocked(true);
}

void OrientationDetector::UnlockOrientation(bool doForceUnlock) {
    // With auto-rotation off this still lifts the hard lock, though locked_ then stays set.
    if (doForceUnlock) hardLocked_ = false;
    if (!IsAutoRotationActivated || hardLocked_ || !locked_) return;
    locked_ = false;
    // Not from inside the caller, who may be half-way through something and may well lock again.
    afterReal(0, [] { Screen::setRotationLocked(false); }, "unlock");
}

void OrientationDetector::reapplySetting(bool hard) {
    if (IsAutoRotationActivated) {
        if (!levelHoldsTheLock()) UnlockOrientation(hard);
        return;
    }
    const GameController& game = controller();
    if (!(game.isGamePlay && session().LevelNo == fixedTutorialLevel && game.isHelpOnScreen)) forceDefaultOrientation();
    LockOrientation(hard);
    after(0.3f, [this] {
        // The setting may have been switched on during the wait, and then no turn is wanted.
        if (!IsAutoRotationActivated) forceDefaultOrientation();
    });
}

void OrientationDetector::forceDefaultOrientation() {
    LockOrientation(false);
    if (currentOrientation != DeviceDefaultOrientation) Screen::turn();
}

}  // namespace puffmere
