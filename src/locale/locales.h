// The 25 display languages.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace puffmere {

// The preferences keep the number.
// clang-format off
enum class Locales {
    EN = 0, DA, NL, FI, FR, DE, IT, JA, KO, NO, PT, RU, ZHsi, ZHtr, ES, SV, CS, IN, VI, HU, RO, PL, EL, TR, MS
};
// clang-format on

struct Language {
    Locales locale;
    // Names flags, pictures and buttons as written here, and the string table in upper case.
    std::string_view code;
    // What the device calls it, and what its speakers do.
    std::string_view systemName;
    std::string_view ownName;
    // Percent of a text's size: wordier languages are set smaller.
    int textScale;
};

inline constexpr std::array<Language, 25> locals{{
    {Locales::EN, "EN", "English", "English", 100},
    {Locales::DA, "DA", "Danish", "Dansk", 90},
    {Locales::NL, "NL", "Dutch", "Nederlands", 90},
    {Locales::FI, "FI", "Finnish", "Suomi", 80},
    {Locales::FR, "FR", "French", "Français", 90},
    {Locales::DE, "DE", "German", "Deutsch", 80},
    {Locales::IT, "IT", "Italian", "Italiano", 80},
    {Locales::JA, "JA", "Japanese", "日本語", 80},
    {Locales::KO, "KO", "Korean", "한국어", 90},
    {Locales::NO, "NO", "Norwegian", "Norsk", 100},
    {Locales::PT, "PT", "Portuguese", "Português", 90},
    {Locales::RU, "RU", "Russian", "Русский", 80},
    {Locales::ZHsi, "ZHsi", "ChineseSimplified", "简体中文", 90},
    {Locales::ZHtr, "ZHtr", "ChineseTraditional", "繁體中文", 100},
    {Locales::ES, "ES", "Spanish", "Español", 80},
    {Locales::SV, "SV", "Swedish", "Svenska", 90},
    {Locales::CS, "CS", "Czech", "Čeština", 80},
    {Locales::IN, "IN", "Indonesian", "Bahasa Indonesia", 90},
    {Locales::VI, "VI", "Vietnamese", "Tiếng Việt", 80},
    {Locales::HU, "HU", "Hungarian", "Magyar", 80},
    {Locales::RO, "RO", "Romanian", "Română", 90},
    {Locales::PL, "PL", "Polish", "Polski", 80},
    {Locales::EL, "EL", "Greek", "Ελληνικά", 80},
    {Locales::TR, "TR", "Turkish", "Türkçe", 80},
    {Locales::MS, "MS", "Malay", "Bahasa Melayu", 80},
}};
inline constexpr int totalLanguage = locals.size();

constexpr const Language& languageOf(Locales locale) { return locals.at(static_cast<size_t>(locale)); }

constexpr std::optional<Locales> localeWithCode(std::string_view code) {
    for (const Language& language : locals)
        if (language.code == code) return language.locale;
    return std::nullopt;
}

// English for a language that the game does not have.
constexpr Locales localeForSystemLanguage(std::string_view name) {
    for (const Language& language : locals)
        if (name.find(language.systemName) != std::string_view::npos) return language.locale;
    return Locales::EN;
}

// The forms that a noun takes after a whole number, as the languages' grammars name them. A text gives its `other`
// form as its text, and each other one that its language asks for as an attribute of that name.
enum class PluralForm { one, few, many, other };
inline constexpr std::array<const char*, 3> pluralFormNames{"one", "few", "many"};

// The form that `count` things take in `locale`.
constexpr PluralForm pluralFormOf(Locales locale, int64_t count) {
    const int64_t n = count < 0 ? -count : count;
    const int64_t units = n % 10, hundreds = n % 100;
    const bool twoToFour = units >= 2 && units <= 4 && (hundreds < 12 || hundreds > 14);
    const bool millions = n != 0 && n % 1000000 == 0;
    switch (locale) {
        case Locales::JA:
        case Locales::KO:
        case Locales::ZHsi:
        case Locales::ZHtr:
        case Locales::IN:
        case Locales::VI:
        case Locales::MS: return PluralForm::other;
        case Locales::FR:
        case Locales::PT:
            if (n <= 1) return PluralForm::one;
            return millions ? PluralForm::many : PluralForm::other;
        case Locales::ES:
        case Locales::IT:
            if (n == 1) return PluralForm::one;
            return millions ? PluralForm::many : PluralForm::other;
        case Locales::CS:
            if (n == 1) return PluralForm::one;
            return n >= 2 && n <= 4 ? PluralForm::few : PluralForm::other;
        case Locales::RO:
            if (n == 1) return PluralForm::one;
            return n == 0 || (hundreds >= 1 && hundreds <= 19) ? PluralForm::few : PluralForm::other;
        case Locales::PL:
            if (n == 1) return PluralForm::one;
            return twoToFour ? PluralForm::few : PluralForm::many;
        case Locales::RU:
            if (units == 1 && hundreds != 11) return PluralForm::one;
            return twoToFour ? PluralForm::few : PluralForm::many;
        default: return n == 1 ? PluralForm::one : PluralForm::other;
    }
}

}  // namespace puffmere
