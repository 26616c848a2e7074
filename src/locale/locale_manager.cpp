/*
 * Holds the current language, keeps it in the preferences and looks up texts and sprite names in
 * it. Each change goes through apply, which sets the language, the stored value and the script of
 * Text; ChangeLocale then raises the event, so listeners that ask for a text already get the new
 * language. The free functions at the end read through the one shared manager.
 */
#include "locale/locale_manager.h"

#include "engine/render/atlas.h"
#include "engine/render/text.h"
#include "engine/storage/preferences.h"
#include "locale/text_formation.h"
#include "platform/device.h"

namespace puffmere {
namespace {

const IntPref launchCount{"launchCount"};
// Holds the number of a Locales value, so reordering that enum would change the meaning of what
// players have stored. -1 means that nothing is stored yet.
const IntPref LastSelectedLanguage{"LastSelectedLanguage", -1};
const IntPref UserHasChangedLanguage{"UserHasChangedLanguage"};

// Chinese and Japanese share characters that each draws in its own way.
Script scriptOf(Locales locale) {
    switch (locale) {
        case Locales::KO: return Script::Korean;
        case Locales::ZHsi: return Script::SimplifiedChinese;
        case Locales::ZHtr: return Script::TraditionalChinese;
        // Languages without a case of their own, English among them, also take this one.
        default: return Script::Japanese;
    }
}

Locales storedLocale() {
    const int stored = LastSelectedLanguage.get();
    if (stored >= 0 && stored < totalLanguage) return static_cast<Locales>(stored);
    // -1 is the preference's default and gives English without a warning.
    if (stored != -1) logWarning("the stored language {} is unknown; using English", stored);
    return Locales::EN;
}

}  // namespace

LocaleManager& localeManager() {
    static PerRun<LocaleManager> manager;
    return *manager;
}

// launchCount is read before it is set, and stays at 1 from then on: it tells the first launch
// from later ones but counts nothing. The language goes through apply and not ChangeLocale, as
// nobody can listen to the event before the manager exists.
LocaleManager::LocaleManager() {
    const bool firstLaunch = launchCount.get() == 0;
    apply(firstLaunch ? getSystemLanguage() : storedLocale());
    launchCount.set(1);
}

Locales LocaleManager::getSystemLanguage() { return localeForSystemLanguage(device().language()); }

void LocaleManager::apply(Locales locale) {
    current_ = locale;
    LastSelectedLanguage.set(static_cast<int>(locale));
    Text::setScript(scriptOf(locale));
}

void LocaleManager::ChangeLocale(Locales locale) {
    apply(locale);
    OnLocaleChangedEvent.raise(locale);
}

void LocaleManager::step(int by) {
    // Adding totalLanguage keeps the remainder from going negative: a step of -1 from 0 gives
    // totalLanguage - 1, the last language.
    ChangeLocale(static_cast<Locales>((static_cast<int>(current_) + by + totalLanguage) % totalLanguage));
}

// Only this sets the flag that stops followSystemLanguage; a language set by ChangeLocale or step
// can still be replaced by the device's.
void LocaleManager::chooseLocale(Locales locale) {
    ChangeLocale(locale);
    UserHasChangedLanguage.set(1);
}

void LocaleManager::followSystemLanguage() {
    if (UserHasChangedLanguage.get() == 0) ChangeLocale(getSystemLanguage());
}

const StringTable::Entry* LocaleManager::entry(std::string_view id) const {
    if (id.empty()) return nullptr;
    const auto* found = StringTable::of(current_).find(id);
    if (!found) reportError("there is no text \"{}\" in {}", id, languageOf(current_).code);
    return found;
}

std::string LocaleManager::GetSpriteFromID(std::string_view folder, std::string_view imageId) const {
    const std::string name = fmt::format("{}-{}_{}", folder, imageId, languageOf(current_).code);
    return atlas::has(name) ? name : "";
}

std::string GetLocaleString(std::string_view id) {
    const auto* found = localeManager().entry(id);
    return found ? found->text : "";
}

std::string GetLocaleString(std::string_view id, std::string value) {
    return applyFormations(GetLocaleString(id), {{placeholder, std::move(value)}});
}

std::string GetCountedString(std::string_view id, int64_t count) {
    // A missing text ends here, before a plural form is worked out; entry has already reported it.
    const auto* found = localeManager().entry(id);
    if (!found) return "";
    const PluralForm form = pluralFormOf(localeManager().currentLocale(), count);
    return applyFormations(found->counted(form), {{placeholder, groupDigits(count)}});
}

std::string WrapBySpace(std::string text, int placeToBreakLine, int placeToBreakLine2) {
    int word = 0;
    for (char& letter : text) {
        // Each space ends a word, so two in a row count as two. Breaking "a b c d" after 1 and 3
        // gives "a", "b c" and "d" on three lines. The default second place of 0 never matches,
        // since the count is at least 1 here.
        if (letter != ' ') continue;
        ++word;
        if (word == placeToBreakLine || (word == placeToBreakLine2 && placeToBreakLine < word)) letter = '\n';
    }
    return text;
}

std::string groupDigits(int64_t number) {
    std::string text = std::to_string(number);
    const int firstDigit = number < 0 ? 1 : 0;
    // Works from the right, so an insertion doesn't shift the places still to come: 1234567 gets
    // commas at 4 and then 1. Stopping at the first digit keeps -123456 from becoming "-,123,456".
    for (int at = static_cast<int>(text.size()) - 3; at > firstDigit; at -= 3) text.insert(at, ",");
    return text;
}

}  // namespace puffmere
