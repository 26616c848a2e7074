#include <pugixml.hpp>
#include <regex>
#include <sstream>

#include "engine/core/paths.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "locale/locale_manager.h"
#include "sheets/text_faults.h"
#include "sheets/tour.h"
#include "support/drive.h"

namespace puffmere {
namespace {

using Table = std::map<std::string, std::string>;

// As the built table is named.
std::string codeOf(const Language& language) {
    std::string code(language.code);
    std::ranges::transform(code, code.begin(), [](unsigned char letter) { return std::toupper(letter); });
    return code;
}

// Without the entries that the build took from English.
Table ownTexts(const Language& language) {
    pugi::xml_document document;
    EXPECT_TRUE(
        document.load_file((contentFolder() / fmt::format("Locales/Strings-{}.xml", codeOf(language))).c_str()));
    Table table;
    for (const pugi::xml_node entry : document.first_child().children("string"))
        if (!entry.attribute("untranslated")) table[entry.attribute("name").value()] = entry.text().get();
    return table;
}

// What the game fills in or obeys, in any order.
std::multiset<std::string> placeholdersOf(const std::string& text) {
    static const std::regex marks(R"(#{2,}|[@$*]{2,}|\{[0-9]*\}|</?(color|size)[^>]*>)");
    return {std::sregex_token_iterator(text.begin(), text.end(), marks), std::sregex_token_iterator()};
}

// Placeholders are no words.
std::size_t wordsIn(const std::string& text) {
    std::istringstream words(text);
    return static_cast<std::size_t>(
        std::count_if(std::istream_iterator<std::string>(words), {}, [](const std::string& word) {
            return std::ranges::any_of(word, [](unsigned char letter) { return std::isalpha(letter); });
        }));
}

TEST(Translations, EveryLanguageHasEveryTextWithItsPlaceholdersAndLetters) {
    const Table english = ownTexts(languageOf(Locales::EN));
    ASSERT_FALSE(english.empty());
    for (const Language& language : locals) {
        SCOPED_TRACE(language.code);
        localeManager().ChangeLocale(language.locale);
        EXPECT_TRUE(Text::canShow(language.ownName));
        Table table = ownTexts(language);
        for (const auto& [id, original] : english) {
            const std::string text = std::move(table[id]);
            table.erase(id);
            EXPECT_NE(text, "") << id;
            EXPECT_EQ(placeholdersOf(text), placeholdersOf(original)) << id;
            EXPECT_TRUE(Text::canShow(text)) << id << ": " << text;
            // A name or a word may read as in English; a sentence that does was never translated.
            if (language.locale != Locales::EN && wordsIn(original) > 3) EXPECT_NE(text, original) << id;
        }
        EXPECT_THAT(table, testing::IsEmpty()) << "English has no such texts";
    }
}

// The forms that whole numbers take in the language.
std::set<PluralForm> formsOf(Locales locale) {
    std::set<PluralForm> forms;
    for (int64_t count = 0; count <= 1000; ++count) forms.insert(pluralFormOf(locale, count));
    forms.insert(pluralFormOf(locale, 1000000));
    return forms;
}

// Each form of a counted text is one that a number can ask for in its language, with the text's own placeholders.
TEST(Translations, EveryFormOfACountedTextIsOneThatItsLanguageUses) {
    for (const Language& language : locals) {
        SCOPED_TRACE(language.code);
        const std::set<PluralForm> used = formsOf(language.locale);
        pugi::xml_document document;
        ASSERT_TRUE(
            document.load_file((contentFolder() / fmt::format("Locales/Strings-{}.xml", codeOf(language))).c_str()));
        for (const pugi::xml_node entry : document.first_child().children("string")) {
            for (std::size_t at = 0; at < pluralFormNames.size(); ++at) {
                const pugi::xml_attribute form = entry.attribute(pluralFormNames[at]);
                if (!form) continue;
                const std::string id = entry.attribute("name").value();
                EXPECT_TRUE(used.contains(static_cast<PluralForm>(at)))
                    << id << " has a form that no number takes: " << form.name();
                EXPECT_EQ(placeholdersOf(form.value()), placeholdersOf(entry.text().get()))
                    << id << ", " << form.name();
                EXPECT_TRUE(Text::canShow(form.value())) << id << ": " << form.value();
            }
        }
    }
}

// Each text fits its box without shrinking out of sight, stays on the screen and has all its letters. Whether texts
// lie over each other or off what they stand on the sheets tell, for a person to judge (docs/content.md).
void expectTextsFitInEveryLanguage(const std::string& caption) {
    static const std::set<std::string> judged{"overflows", "shrunk", "off the screen", "missing letters"};
    const Locales before = localeManager().currentLocale();
    for (const Language& language : locals) {
        localeManager().ChangeLocale(language.locale);
        for (const sheets::TextFault& fault : sheets::textFaults(drive("ui"), Screen::size()))
            if (judged.contains(fault.what))
                ADD_FAILURE() << caption << ", " << language.code << ": " << describe(fault);
    }
    localeManager().ChangeLocale(before);
}

std::vector<std::string> stillTours() {
    std::vector<std::string> tours = sheets::tourNames();
    std::erase_if(tours, sheets::isFilm);
    return tours;
}

class Tour : public testing::TestWithParam<std::string> {};

TEST_P(Tour, NoTextLeavesItsBoxInPortrait) { sheets::walk(GetParam(), expectTextsFitInEveryLanguage); }

TEST_P(Tour, NoTextLeavesItsBoxInLandscape) {
    Screen::setWindowSize({1280, 720});
    sheets::walk(GetParam(), expectTextsFitInEveryLanguage);
}

INSTANTIATE_TEST_SUITE_P(Translations, Tour, testing::ValuesIn(stillTours()),
                         [](const auto& row) { return row.param; });

}  // namespace
}  // namespace puffmere
