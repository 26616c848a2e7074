// Decides whether the interface is laid out for portrait or landscape, and owns the lock on rotation.
// The window's shape is the orientation; a square is portrait.
#pragma once

#include "core/singleton.h"

namespace puffmere {

enum class Orientation { Portrait = 1, LandscapeLeft = 3 };

class OrientationDetector : public Singleton<OrientationDetector> {
public:
    // Raised for every new shape of the window, also one of the same orientation, since each needs a new layout.
    // Cameras and canvases have adapted by then. While rotation is locked the orientation stays as it is.
    static inline Event<Orientation> OnOrientationChanged;
    static inline bool DoAllowLandscapeOrientation = true;

    Orientation currentOrientation = Orientation::Portrait;
    // Without auto-rotation the game keeps to the default orientation, whatever the window's shape.
    bool IsAutoRotationActivated = true;
    Orientation DeviceDefaultOrientation = Orientation::Portrait;

    bool isOrientationLocked() const { return locked_; }
    bool isHardLocked() const { return hardLocked_; }

    // Any unlock lifts a soft lock; only a forced one lifts a hard lock.
    void LockOrientation(bool doHardLock);
    void UnlockOrientation(bool doForceUnlock);
    // Applies the auto-rotation setting anew.
    void CheckDefaultOrientation() { reapplySetting(false); }
    // Measures the screen and announces the current orientation.
    void ChangeOrientation();

protected:
    void onCreate() override;

private:
    void CheckOrientation();
    void reapplySetting(bool hard);
    void forceDefaultOrientation();

    bool locked_ = false;
    bool hardLocked_ = false;
    Vec2 laidOutSize_{0};
};

inline const engine::StartsOver orientationDetectorStartsOver{
    [] { OrientationDetector::DoAllowLandscapeOrientation = true; }};

inline OrientationDetector& orientation() { return OrientationDetector::Instance(); }
inline bool isLandscape() { return orientation().currentOrientation == Orientation::LandscapeLeft; }

}  // namespace puffmere
