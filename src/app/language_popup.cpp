// The choice of language: the player's popup of flags, and the testers' switcher.
#include "core/popup.h"
#include "locale/locale_manager.h"
#include "locale/locale_pictures.h"
#include "save/ip_address_manager.h"
#include "services/analytics.h"

namespace puffmere {
namespace {

// The one link between a language and its button: addFlag names the button so, and mark finds it
// again by the same name. For the code "de" it is "btn_de".
std::string buttonName(Locales locale) { return fmt::format("btn_{}", languageOf(locale).code); }

class SelectLanguage : public Popup {
    static constexpr Press tap{.delay = 0.5f, .lock = 0.7f};

    void onCreate() override {
        for (const Language& language : locals) addFlag(language);
        closeOn("btn-close", tap);
        listenWhileLive(localeManager().OnLocaleChangedEvent, [this](Locales locale) { mark(locale); });
    }

    void onEnable() override {
        analytics().LogScreenName(ScreenName::language_selection);
        mark(localeManager().currentLocale());
    }

    void addFlag(const Language& language) {
        Object& button = instantiate("Prefabs/Popups/LanguageButton", part("FlagContainer"),
                                     {{"flag", flagSprite(language.locale)}, {"label", std::string(language.ownName)}});
        // Every button comes from the same prefab, so it needs its own name before onPress looks
        // it up by that name.
        button.name = buttonName(language.locale);
        // The locale is captured by value, so the handler keeps no reference to the parameter. It
        // does not move the mark itself; that follows from OnLocaleChangedEvent.
        onPress(button.name, [locale = language.locale] { localeManager().chooseLocale(locale); }, tap);
    }

    // Goes over all the flags, not just the new one, so the former mark is cleared without having
    // to be remembered.
    void mark(Locales current) {
        for (const Language& language : locals)
            setShown(buttonName(language.locale) + "/flag_bg", language.locale == current);
    }
};
REGISTER_COMPONENT(SelectLanguage);

// Steps through the languages in a debug build. Only test players see it.
class LanguageChangeHandler : public Panel {
    void onCreate() override {
        onClick("btn-next", [] { localeManager().ChangeToNextLocale(); });
        onClick("btn-previous", [] { localeManager().ChangeToPreviousLocale(); });
        listenWhileLive(localeManager().OnLocaleChangedEvent, [this](Locales) { showCode(); });
        // The listener above hears only later changes, so the present code is written once here.
        showCode();
        listenWhileLive(IpAddressManager::OnIpAddressReceived, [this] { FatchIpAddress(); });
        // A second look after one second covers an address that arrived before the listener was in
        // place.
        after(1, [this] { FatchIpAddress(); });
    }

    // Any type but Local hides the content, including one that is not known yet.
    void FatchIpAddress() { setShown("content", IpAddressManager::Instance().gameUserType == GameUser::Local); }
    void showCode() { setString("languageName", std::string(languageOf(localeManager().currentLocale()).code)); }
};
REGISTER_COMPONENT(LanguageChangeHandler);

}  // namespace
}  // namespace puffmere
