#include "backend/common_loading.h"

#include "core/game_controller.h"
#include "core/touch_gate.h"

namespace puffmere {
namespace {

constexpr float patience = 15;
constexpr std::string_view timeOut = "DisableCommonLoading";

Ref<Object> CommonLoading;
// Whether the cover up now is a login's, which waits for the account's levels.
bool waitsForLevels = false;

}  // namespace

void EnableCommonLoading() {
    touchGate().DisableTouch();
    if (!CommonLoading) CommonLoading = instantiate("Shell/CommonLoading", controller().UICanvas);
    CommonLoading->show();
    // Each showing adds a time-out of its own; the first to come hides the cover and cancels the rest.
    controller().afterReal(patience, DisableCommonLoading, timeOut);
}

void DisableCommonLoading() {
    waitsForLevels = false;
    controller().cancelCalls(timeOut);
    touchGate().EnableTouch();
    if (CommonLoading) CommonLoading->hide();
}

void EnableCommonLoadingUntilLevels() {
    EnableCommonLoading();
    waitsForLevels = true;
}

void levelsHaveCome() {
    if (waitsForLevels) DisableCommonLoading();
}

bool isCommonLoadingShown() { return CommonLoading && CommonLoading->activeSelf(); }

}  // namespace puffmere
