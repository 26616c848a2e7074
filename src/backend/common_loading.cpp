#include "backend/common_loading.h"

#include "core/game_controller.h"
#include "core/touch_gate.h"

namespace puffmere {
namespace {

constexpr float patience = 15;
constexpr std::string_view timeOut = "DisableCommonLoading";

Ref<Object> CommonLoading;

}  // namespace

void EnableCommonLoading() {
    touchGate().DisableTouch();
    if (!CommonLoading) CommonLoading = instantiate("Shell/CommonLoading", controller().UICanvas);
    CommonLoading->show();
    // Each showing adds a time-out of its own; the first to come hides the cover and cancels the rest.
    controller().afterReal(patience, DisableCommonLoading, timeOut);
}

void DisableCommonLoading() {
    controller().cancelCalls(timeOut);
    touchGate().EnableTouch();
    if (CommonLoading) CommonLoading->hide();
}

bool isCommonLoadingShown() { return CommonLoading && CommonLoading->activeSelf(); }

}  // namespace puffmere
