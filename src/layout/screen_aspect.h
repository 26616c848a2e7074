// The measurements of the screen from which everything is laid out. The design is drawn for a shape of 3 : 2.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

class UIAspectManager {
public:
    static constexpr float BaseAspectRatio = 1.5f;

    // By how much the screen is longer than the design, as last measured in landscape and in portrait. At least 1.
    float AspectMultiplier_X = 1;
    float AspectMultiplier_Y = 1;
    // The long side over the short one.
    float CurrentAspectRatio = BaseAspectRatio;
    bool isLowerAspectDetected = false;
    // The screen is tall (long side over short above 1.9) or nearly square (below 1.4), as last measured.
    bool DeviceTall = false;
    bool SquareDevice = false;
    // A 9 x 9 board's camera size has been applied, which the game camera then keeps; the gameplay camera clears it
    // as it comes, and no board of this game sets it.
    bool hasSetOrthosizeFor9x9 = false;

    // For cameras and canvases; whatever they show listens to OnOrientationChanged, which follows.
    Event<> OnResolutionChange;

    UIAspectManager() { CalculateResolution(); }
    void RecalculateResolution();

private:
    void CalculateResolution();
};

UIAspectManager& aspect();

// The width and height of what the interface camera sees, in world units.
Vec2 getscreenheightwidth();

// Places an object at its designed position times the multipliers; by size, its outer edge follows instead of its
// centre.
void SetAspectPosition(Target target, bool createAnchorBasedOnSize, Vec3 basePosition);

// What kind of screen this is.
struct ScreenTest {
    static bool isPhone();
    // Height over width.
    static float AspectRatio();
    static bool isDeviceExtraTall();
};

}  // namespace puffmere
