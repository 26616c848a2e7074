/*
 * Measures the screen's proportions and derives from them the multipliers and flags that layouts
 * use. RecalculateResolution() updates the shared manager first, then lets cameras and canvas
 * setters adapt through OnResolutionChange, and fits the canvases last, since their match may just
 * have changed. SetAspectPosition() works from the stored multipliers, while ScreenTest reads the
 * screen anew at each call.
 */
#include "layout/screen_aspect.h"

#include "core/constants.h"
#include "core/game_controller.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"

namespace puffmere {
namespace {

constexpr float tallRatio = 1.9f;
constexpr float squareRatio = 1.4f;
constexpr float largestPhoneInches = 6.5f;
constexpr float designHalfHeight = 5;

}  // namespace

UIAspectManager& aspect() {
    static PerRun<UIAspectManager> manager;
    return *manager;
}

void UIAspectManager::CalculateResolution() {
    const Vec2 size = Screen::size();
    CurrentAspectRatio = std::max(size.x, size.y) / std::min(size.x, size.y);
    // A window can take any shape at any time, so these are cleared as well as set.
    DeviceTall = CurrentAspectRatio > tallRatio;
    SquareDevice = CurrentAspectRatio < squareRatio;

    // A portrait screen of 1080 x 2160 has a ratio of 2, so AspectMultiplier_Y becomes 1.33 and
    // AspectMultiplier_X keeps its last value.
    const float longer = CurrentAspectRatio / BaseAspectRatio;
    (size.x > size.y ? AspectMultiplier_X : AspectMultiplier_Y) = std::max(longer, 1.f);
    isLowerAspectDetected = longer < 1;
}

void UIAspectManager::RecalculateResolution() {
    CalculateResolution();
    OnResolutionChange.raise();
    Canvas::fitAll();
}

Vec2 getscreenheightwidth() {
    const Ref<Camera> camera = controller().UICamera;
    const float height = 2 * (camera ? camera->halfHeight() : designHalfHeight);
    return {height / ScreenTest::AspectRatio(), height};
}

void SetAspectPosition(Target target, bool createAnchorBasedOnSize, Vec3 basePosition) {
    const Vec2 multiplier{aspect().AspectMultiplier_X, aspect().AspectMultiplier_Y};
    Vec2 edge{0};
    if (const auto* graphic = target->tryGet<Graphic>(); graphic && createAnchorBasedOnSize) {
        const int axis = Screen::landscape() ? 0 : 1;
        const float halfSize = target->worldTransform().bounds(graphic->bounds()).size()[axis] / 2;
        edge[axis] = basePosition[axis] >= 0 ? halfSize : -halfSize;
    }
    // The outer edge is multiplied and the half size taken off again: a centre at 4 with a half
    // size of 1 and a multiplier of 1.2 goes to 5 * 1.2 - 1 = 5, its edge from 5 to 6.
    target->position = {(Vec2(basePosition) + edge) * multiplier - edge, basePosition.z};
}

bool ScreenTest::isPhone() { return glm::length(Screen::size()) < largestPhoneInches * Screen::dpi; }

float ScreenTest::AspectRatio() {
    const Vec2 size = Screen::size();
    return size.y / size.x;
}

bool ScreenTest::isDeviceExtraTall() { return AspectRatio() > tallRatio; }

}  // namespace puffmere
