/*
 * Shows one of three clouds from a single instance that is made on first use and then kept. A sync
 * begins with EnableWifiIcon, which also starts a named timer. A success or DisableWifiIcon
 * cancels that timer by its name; otherwise it runs out and the failure shows. Either result is
 * hidden again after resultShown.
 */
#include "backend/sync_indicator.h"

#include "backend/common_loading.h"
#include "core/game_controller.h"

namespace puffmere {
namespace {

constexpr float syncPatience = 15;
constexpr float resultShown = 2;

Ref<Object> icons;

Object& icon(std::string_view name) {
    if (!icons) icons = instantiate("Shell/CommonSync", controller().UICanvas);
    return icons->child(name);
}

void showOnly(std::string_view name) {
    for (std::string_view each : {"CommonSync", "CommonSyncSuccess", "CommonSyncUnsuccess"})
        icon(each).setActive(each == name);
}

}  // namespace

void EnableWifiIcon() {
    if (!isCommonLoadingShown()) icon("CommonSync").setActive(true);
    // Started even when the loading cover kept the cloud hidden, so an unanswered sync still ends
    // in the failure cloud.
    controller().afterReal(syncPatience, EnableWifiUnsuccess, "EnableWifiUnsuccess");
}

void DisableWifiIcon() {
    icon("CommonSync").setActive(false);
    controller().cancelCalls("EnableWifiUnsuccess");
}

void EnableWifiSuccess() {
    controller().cancelCalls("EnableWifiUnsuccess");
    showOnly("CommonSyncSuccess");
    controller().afterReal(resultShown, DisableWifiSuccess, "DisableWifiSuccess");
}

// The empty name matches none of the three, so all are hidden.
void DisableWifiSuccess() { showOnly({}); }

void EnableWifiUnsuccess() {
    showOnly("CommonSyncUnsuccess");
    controller().afterReal(resultShown, DisableWifiUnsuccess, "DisableWifiUnsuccess");
}

void DisableWifiUnsuccess() { showOnly({}); }

const char* shownSyncIcon() {
    if (!icons) return "";
    if (icons->child("CommonSync").activeSelf()) return "sync";
    if (icons->child("CommonSyncSuccess").activeSelf()) return "success";
    if (icons->child("CommonSyncUnsuccess").activeSelf()) return "failure";
    return "";
}

}  // namespace puffmere
