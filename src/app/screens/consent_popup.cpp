// Asks once for the consent without which no outside service is contacted.
#include "app/core/messages.h"
#include "app/core/preference_keys.h"
#include "app/core/settings.h"
#include "app/screens/service_start.h"
#include "platform/device.h"

namespace puffmere {
namespace {

class PersonalizedExp : public Popup {
    void onCreate() override {
        onPress("btn-agree", [this] { OnAgreePressed(); }, {.delay = 0});
        onPress("btn-privacy", [] { OpenURL("#privacy/"); });
        onPress("btn-terms", [] { OpenURL("#terms/"); });
    }
    // Runs however the popup goes away. That is harmless without an agreement, because the start
    // routine reads the preference and stops unless it is 1.
    void onDestroy() override { InitAllThirdPartyPluginsAfterGDPRComply(); }
    // The back key does nothing until the player has agreed.
    bool ignoresBack() const override { return !doallowbackpress; }

    void OnAgreePressed() {
        // Stored before the popup closes, because its destruction sets off the services and they
        // look for this value.
        prefs::GDPRComply.set(1);
        doallowbackpress = true;
        afterReal(0.5f, [this] { close(); });
    }

    static void OpenURL(std::string_view fragment) {
        if (isInternetAvailable()) {
            // The fragment picks the section of one shared page: "#terms/" gives
            // privacypolicy.html#terms/ on the configured host.
            device().openLink(fmt::format("{}/privacypolicy.html{}", settings().host("privacy"), fragment));
        } else {
            touchGate().EnableTouch();
            showNoConnection();
        }
    }

    bool doallowbackpress = false;
};
REGISTER_COMPONENT(PersonalizedExp);

}  // namespace
}  // namespace puffmere
