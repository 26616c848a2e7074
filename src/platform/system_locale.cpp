/*
 * Splits a locale name at its separators and looks the language up in a table of its own, without
 * asking the system; only Chinese needs the country as well, to choose between its two scripts.
 */
#include "platform/system_locale.h"

#include <utility>

namespace puffmere {
namespace {

constexpr std::pair<std::string_view, std::string_view> languageNames[] = {
    {"C", "English"},     {"POSIX", "English"}, {"ar", "Arabic"},    {"bg", "Bulgarian"}, {"ca", "Catalan"},
    {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},    {"el", "Greek"},     {"en", "English"},
    {"es", "Spanish"},    {"fi", "Finnish"},    {"fr", "French"},    {"he", "Hebrew"},    {"hu", "Hungarian"},
    {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},  {"ko", "Korean"},    {"ms", "Malay"},
    {"nb", "Norwegian"},  {"nl", "Dutch"},      {"nn", "Norwegian"}, {"no", "Norwegian"}, {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},   {"sk", "Slovak"},    {"sl", "Slovenian"},
    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},   {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
};

}  // namespace

std::string languageOfLocale(std::string_view locale) {
    // "pt_BR.UTF-8" gives "pt". With no separator the search gives npos and the whole name is
    // kept, so "C" stays "C".
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    if (code == "zh") {
        // "zh_TW.UTF-8" is Traditional; a bare "zh" has an empty country and falls to Simplified.
        const std::string country = countryOfLocale(locale);
        return country == "TW" || country == "HK" || country == "MO" ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const auto& [known, name] : languageNames) {
        if (code == known) return std::string(name);
    }
    return "Unknown";
}

std::string countryOfLocale(std::string_view locale) {
    // Cut first, so that "de_DE@euro" gives "DE" and no underscore of a suffix is taken for the
    // country's.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t underscore = locale.find('_');
    return underscore == std::string_view::npos ? "" : std::string(locale.substr(underscore + 1));
}

}  // namespace puffmere
