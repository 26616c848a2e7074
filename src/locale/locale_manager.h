// The display language, and every text in it.
#pragma once

#include "locale/locales.h"
#include "locale/string_table.h"
#include "prelude/prelude.h"

namespace puffmere {

class LocaleManager {
public:
    // Raised once the new table is in place, also when the language is the same as before.
    Event<Locales> OnLocaleChangedEvent;

    // The very first launch takes the device's language; later ones the stored one.
    LocaleManager();

    Locales currentLocale() const { return current_; }
    int currentLocaleScale() const { return languageOf(current_).textScale; }
    static Locales getSystemLanguage();

    void ChangeLocale(Locales locale);
    // Both go round.
    void ChangeToNextLocale() { step(1); }
    void ChangeToPreviousLocale() { step(-1); }
    // A change by the player's own wish, after which the device's language is no longer followed.
    void chooseLocale(Locales locale);
    void followSystemLanguage();

    bool hasText(std::string_view id) const { return StringTable::of(current_).find(id) != nullptr; }
    // Null for an empty id, and with a counted error for one that the table lacks.
    const StringTable::Entry* entry(std::string_view id) const;
    // The name of a picture's sprite in the current language; empty if it has none.
    std::string GetSpriteFromID(std::string_view folder, std::string_view imageId) const;

private:
    void step(int by);
    void apply(Locales locale);

    Locales current_ = Locales::EN;
};

LocaleManager& localeManager();

// Empty where `entry` is null. The second form fills the text's "###".
std::string GetLocaleString(std::string_view id);
std::string GetLocaleString(std::string_view id, std::string value);
// The form of the text that `count` asks for in the current language, its "###" filled with the count's digits grouped.
std::string GetCountedString(std::string_view id, int64_t count);

// Breaks the line after the given words, counted from 1. The second place counts only if it is after the first.
std::string WrapBySpace(std::string text, int placeToBreakLine, int placeToBreakLine2 = 0);

// 1500 gives "1,500", in every language.
std::string groupDigits(int64_t number);

}  // namespace puffmere
