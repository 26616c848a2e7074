// Asks once for the consent without which no outside service is contacted.
#include "app/service_start.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/settings.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "locale/locale_manager.h"
#include "locale/locale_text.h"
#include "platform/cloud_settings.h"
#include "platform/device.h"

namespace puffmere {
namespace {

class PersonalizedExp : public Popup {
    void onCreate() override {
        onPress("btn-agree", [this] { OnAgreePressed(); }, {.delay = 0});
        onPress("btn-privacy", [] { OpenURL("#privacy/"); });
        onPress("btn-terms", [] { OpenURL("#terms/"); });
        // The welcome says where the progress goes: to the cloud in a folder of this computer, or to a studio's.
        if (!cloudIsOnThisComputer()) part<LocaleText>("txt-main-msg").SetLocaleTextID("txt_consentRemoteCloud");
    }
    void onDestroy() override { InitAllThirdPartyPluginsAfterGDPRComply(); }
    bool ignoresBack() const override { return !doallowbackpress; }

    void OnAgreePressed() {
        prefs::GDPRComply.set(1);
        doallowbackpress = true;
        afterReal(0.5f, [this] { close(); });
    }

    static void OpenURL(std::string_view fragment) {
        const std::string host = settings().host("privacy");
        if (host.empty()) {
            openShippedPage(fragment);
        } else if (isInternetAvailable()) {
            openPage(fmt::format("{}/{}{}", host, policyPage, fragment));
        } else {
            touchGate().EnableTouch();
            showNoConnection();
        }
    }

    // Until a studio sets the address of its own pages, the game's own are opened, in the player's language, from the
    // data folder, where a browser may read them whatever the installation allows.
    static void openShippedPage(std::string_view fragment) {
        const auto pageIn = [](std::string_view language) {
            return readFile(contentFolder() / "data/pages" / language / policyPage);
        };
        std::optional<std::string> page = pageIn(languageOf(localeManager().currentLocale()).code);
        if (!page) page = pageIn("EN");
        const std::filesystem::path kept = dataFolder() / policyPage;
        if (!page || !replaceFile(kept, *page)) return touchGate().EnableTouch();
        // A browser reads it from the disk.
        afterWrites([fragment = std::string(fragment), kept](bool written) {
            if (written)
                openPage(dataFolderPageLink(policyPage, fragment), kept.string());
            else
                touchGate().EnableTouch();
        });
    }

    static constexpr const char* policyPage = "privacypolicy.html";

    bool doallowbackpress = false;
};
REGISTER_COMPONENT(PersonalizedExp);

}  // namespace
}  // namespace puffmere
