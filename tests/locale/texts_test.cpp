/*
 * Checks how texts are looked up, worded and shown in each language, from single functions up to
 * the whole running game. The first tests feed small inputs to the name matching, the table parser
 * and the formatting helpers. The next ones run rows of number and expected wording through
 * GetCountedString, and then LocaleText labels are taken through changes of language. The last
 * test boots the game and taps the language buttons themselves. The current language lives in the
 * shared localeManager(), so a text depends on the last ChangeLocale, and several tests set
 * English again at their end.
 */
#include "locale/locale_manager.h"
#include "locale/locale_text.h"
#include "support/game.h"

namespace puffmere {
namespace {

TEST(Texts, TheDevicesLanguageIsMatchedByName) {
    // Only a full name that is known selects a language. "Chinese" alone does not pass for
    // "ChineseTraditional", and like an unsupported or an empty name it falls back to English.
    const std::pair<std::string_view, Locales> cases[] = {{"Portuguese", Locales::PT},
                                                          {"ChineseTraditional", Locales::ZHtr},
                                                          {"Chinese", Locales::EN},
                                                          {"Ukrainian", Locales::EN},
                                                          {"", Locales::EN}};
    for (const auto& [name, locale] : cases) EXPECT_EQ(localeForSystemLanguage(name), locale) << name;
}

// The language list names each language as its own speakers do, never by its country.
TEST(Texts, EachLanguageGoesByItsOwnName) {
    const std::map<Locales, std::string_view> names{
        {Locales::EN, "English"},      {Locales::DA, "Dansk"},      {Locales::NL, "Nederlands"},
        {Locales::FI, "Suomi"},        {Locales::FR, "Français"},   {Locales::DE, "Deutsch"},
        {Locales::IT, "Italiano"},     {Locales::JA, "日本語"},     {Locales::KO, "한국어"},
        {Locales::NO, "Norsk"},        {Locales::PT, "Português"},  {Locales::RU, "Русский"},
        {Locales::ZHsi, "简体中文"},   {Locales::ZHtr, "繁體中文"}, {Locales::ES, "Español"},
        {Locales::SV, "Svenska"},      {Locales::CS, "Čeština"},    {Locales::IN, "Bahasa Indonesia"},
        {Locales::VI, "Tiếng Việt"},   {Locales::HU, "Magyar"},     {Locales::RO, "Română"},
        {Locales::PL, "Polski"},       {Locales::EL, "Ελληνικά"},   {Locales::TR, "Türkçe"},
        {Locales::MS, "Bahasa Melayu"}};
    // The loop below walks only locals, so a name kept here for a language that has left the list
    // would go unnoticed without this count. The other way round, names.at throws for a language
    // that the map lacks.
    ASSERT_EQ(names.size(), locals.size());
    for (const Language& language : locals) EXPECT_EQ(language.ownName, names.at(language.locale)) << language.code;
}

TEST(Texts, ATableForgivesBadEntries) {
    // The entry inside the group is found as well as the top-level ones, and of two entries named
    // "ok" the first wins, with its text and its 0.85. An entry without a name does no harm to its
    // neighbours.
    const auto table = StringTable::parse(R"(<r><group><string name="ok" ScaleFactor="0.85">first</string></group>
        <string name="ok">second</string><string>nameless</string><string name="blank"/>
        <string name="odd" ScaleFactor="wide">odd</string></r>)");
    EXPECT_EQ(table->find("ok")->text, "first");
    EXPECT_FLOAT_EQ(table->find("ok")->ScaleFactor, 0.85f);
    // A factor that is no number counts as 1, so the text keeps its normal size instead of
    // vanishing at zero.
    EXPECT_EQ(table->find("odd")->ScaleFactor, 1);
    // An entry without text is as good as absent, and names are matched with their case. A
    // document that does not parse yields no table at all, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(table->find("blank"));
    EXPECT_FALSE(table->find("OK"));
    EXPECT_FALSE(StringTable::parse("<r><string"));
}

TEST(Texts, Formatting) {
    // The numbers say after which space to break, counted from the start: 1 and 3 break after "a"
    // and after "c". They have to ascend, for in 3, 1 the second is already passed and only the
    // break after "c" is made.
    EXPECT_EQ(WrapBySpace("a b c d", 1, 3), "a\nb c\nd");
    EXPECT_EQ(WrapBySpace("a b c d", 3, 1), "a b c\nd");
    // Each occurrence of a mark is replaced, and what was put in is not searched again. The
    // replacement here holds "###" itself, so a second look at it would go on growing the text.
    EXPECT_EQ(applyFormations("### of ### @", {{"###", "#### "}, {"@", "x"}}), "####  of ####  x");
    // The sign is no digit: six digits after a minus must not give "-,123,456".
    EXPECT_EQ(groupDigits(-123456), "-123,456");
    EXPECT_EQ(groupDigits(1500), "1,500");
    // The size is base × percent × factor, cut to a whole number: 40 × 90% × 0.9 is 32.4 and gives
    // 32, 25 × 90% × 1.25 is 28.125 and gives 28. The last row, 12.5, gives 12, so a half does not
    // round up.
    EXPECT_EQ(localisedFontSize(40, 90, 0.9f), 32);
    EXPECT_EQ(localisedFontSize(25, 90, 1.25f), 28);
    EXPECT_EQ(localisedFontSize(25, 100, 0.5f), 12);
}

// A number of coins reads as each language's grammar has it: the noun's form follows the number.
TEST(Texts, ACountedTextTakesTheFormItsNumberAsksFor) {
    // The rows sit where the rules turn. Polish has one form for 2 to 4 and again for 22, but not
    // for 12, 14 or 112. Russian goes back to the singular at 21, though not at 11. Czech looks at
    // the whole number, so its 22 goes with 60, unlike the Polish 22. Romanian adds "de" at 60 but
    // not at 19 or 101, and French does so at a million. Digits are grouped by commas in all the
    // rows that reach a thousand, whatever the language.
    const struct {
        Locales locale;
        int64_t count;
        std::string_view shown;
    } cases[] = {
        {Locales::EN, 60, "60 Coins"},
        {Locales::EN, 1500, "1,500 Coins"},
        {Locales::PL, 1, "1 moneta"},
        {Locales::PL, 2, "2 monety"},
        {Locales::PL, 4, "4 monety"},
        {Locales::PL, 5, "5 monet"},
        {Locales::PL, 12, "12 monet"},
        {Locales::PL, 14, "14 monet"},
        {Locales::PL, 22, "22 monety"},
        {Locales::PL, 60, "60 monet"},
        {Locales::PL, 112, "112 monet"},
        {Locales::PL, 1500, "1,500 monet"},
        {Locales::RU, 1, "1 монета"},
        {Locales::RU, 3, "3 монеты"},
        {Locales::RU, 11, "11 монет"},
        {Locales::RU, 21, "21 монета"},
        {Locales::RU, 60, "60 монет"},
        {Locales::RU, 182, "182 монеты"},
        {Locales::CS, 1, "1 mince"},
        {Locales::CS, 4, "4 mince"},
        {Locales::CS, 60, "60 mincí"},
        {Locales::CS, 22, "22 mincí"},
        {Locales::RO, 1, "1 monedă"},
        {Locales::RO, 19, "19 monede"},
        {Locales::RO, 60, "60 de monede"},
        {Locales::RO, 101, "101 monede"},
        {Locales::FR, 1, "1 pièce"},
        {Locales::FR, 60, "60 pièces"},
        {Locales::FR, 1000000, "1,000,000 de pièces"},
        {Locales::DE, 1, "1 Münze"},
        {Locales::DE, 60, "60 Münzen"},
        {Locales::HU, 60, "60 érme"},
        {Locales::JA, 180, "コイン180枚"},
    };
    for (const auto& [locale, count, shown] : cases) {
        // GetCountedString is given no language and reads the current one, so the change has to
        // come first.
        localeManager().ChangeLocale(locale);
        EXPECT_EQ(GetCountedString("txt_coinsCounted", count), shown) << languageOf(locale).code << " " << count;
    }
    localeManager().ChangeLocale(Locales::EN);
}

// Every text that the game fills with a number of things reads right for one, for a few and for many of them.
TEST(Texts, EveryCountedTextTakesTheFormOfItsNumber) {
    // More than the noun may change: the Polish verb goes from "Został" to "Zostały" to "Zostało",
    // and English from "is" to "are". The same coin is "2 monety" in one text and "1 monetę" in
    // another, where the sentence asks for another case, so forms belong to each text and cannot
    // be shared between ids. Where the number follows a colon, as in "Moce: 1", the wording needs
    // no form for it.
    const struct {
        std::string_view id;
        Locales locale;
        int64_t count;
        std::string_view shown;
    } cases[] = {
        {"txt_movesLeft", Locales::EN, 1, "1 move left!"},
        {"txt_movesLeft", Locales::EN, 5, "5 moves left!"},
        {"txt_movesLeft", Locales::PL, 1, "Został 1 ruch!"},
        {"txt_movesLeft", Locales::PL, 3, "Zostały 3 ruchy!"},
        {"txt_movesLeft", Locales::PL, 5, "Zostało 5 ruchów!"},
        {"txt_movesLeft", Locales::PL, 13, "Zostało 13 ruchów!"},
        {"txt_movesLeft", Locales::PL, 24, "Zostały 24 ruchy!"},
        {"txt_movesLeft", Locales::RO, 1, "Încă 1 mutare!"},
        {"txt_movesLeft", Locales::RO, 5, "Încă 5 mutări!"},
        {"txt_movesLeft", Locales::RO, 20, "Încă 20 de mutări!"},
        {"txt_movesLeft", Locales::FR, 1, "Plus que 1 coup !"},
        {"txt_movesLeft", Locales::DE, 1, "Noch 1 Zug!"},
        {"txt_movesLeft", Locales::RU, 1, "Осталось ходов: 1!"},
        {"txt_plusMoves", Locales::EN, 1, "+1 move"},
        {"txt_plusMoves", Locales::EN, 5, "+5 moves"},
        {"txt_plusMoves", Locales::RO, 3, "+3 mutări"},
        {"txt_plusSeconds", Locales::EN, 1, "+1 second"},
        {"txt_plusSeconds", Locales::ES, 15, "+15 segundos"},
        {"txtPowers", Locales::EN, 1, "1 power"},
        {"txtPowers", Locales::EN, 4, "4 powers"},
        {"txtPowers", Locales::IT, 1, "1 potere"},
        {"txtPowers", Locales::RO, 21, "21 de puteri"},
        {"txtPowers", Locales::PL, 1, "Moce: 1"},
        {"txtEvent_LevelLeft_2", Locales::EN, 2, "2 levels to go"},
        {"txtEvent_LevelLeft_2", Locales::EL, 4, "Απομένουν 4 πίστες"},
        {"txt_coins_TB", Locales::EN, 1, "1 coin"},
        {"txt_coins_TB", Locales::EN, 1500, "1,500 coins"},
        {"txt_coins_TB", Locales::FI, 1, "1 kolikko"},
        {"txt_storeCoins", Locales::PL, 2, "2 monety"},
        {"txt_storeCoins", Locales::PL, 2500, "2,500 monet"},
        {"txt_storeCoins", Locales::CS, 3, "3 mince"},
        {"txt_storeCoins", Locales::RO, 19, "19 monede"},
        {"txt_storeBundle", Locales::CS, 1, "1 mince a síly"},
        {"txt_storeBundle", Locales::EN, 1000, "1,000 coins and powers"},
        {"txt_extraMovesMsg", Locales::EN, 1, "Here is 1 extra move for your next level!"},
        {"txt_extraMovesMsg", Locales::EN, 3, "Here are 3 extra moves for your next level!"},
        {"txtHrsLife", Locales::EN, 1, "1 hour of endless lives"},
        {"txtHrsLife", Locales::RO, 24, "24 de ore de vieți nelimitate"},
        {"txt_calendarLives", Locales::EN, 1, "1 life"},
        {"txt_calendarLives", Locales::RO, 5, "5 vieți"},
        {"txt_calendarCoinsAndLives", Locales::EN, 30, "30 coins and full lives"},
        {"txt_calendarCoinsAndLives", Locales::RO, 30, "30 de monede și vieți pline"},
        {"txtRewardedAds", Locales::PL, 1,
         "Graj na zawsze bez banerów i przerw na reklamy, a do tego zgarnij 1 monetę!"},
        {"txtRewardedAds", Locales::PL, 25,
         "Graj na zawsze bez banerów i przerw na reklamy, a do tego zgarnij 25 monet!"},
        {"txt_iapsupport_msg", Locales::RU, 3,
         "Не удалось подтвердить 3 монеты вашей покупки. Оставьте адрес эл. почты, и мы разберёмся."},
    };
    for (const auto& [id, locale, count, shown] : cases) {
        localeManager().ChangeLocale(locale);
        EXPECT_EQ(GetCountedString(id, count), shown) << id << " " << languageOf(locale).code << " " << count;
    }
    localeManager().ChangeLocale(Locales::EN);
}

// A counted label keeps its count through a change of language, and a text set after it is no longer counted.
TEST(Texts, ACountedLabelFollowsTheLanguage) {
    // The count in the template is enough for a counted text; no setter has been called when the
    // first check reads it.
    defineTemplate("Counted", R"(<Object><LocaleText id="txt_movesLeft" count="1" fontSize="25"/></Object>)");
    auto& label = instantiate("Counted").get<LocaleText>();
    EXPECT_EQ(label.text(), "1 move left!");
    localeManager().ChangeLocale(Locales::PL);
    EXPECT_EQ(label.text(), "Został 1 ruch!");
    label.SetLocaleCountedTextID("txt_movesLeft", 3);
    EXPECT_EQ(label.text(), "Zostały 3 ruchy!");
    localeManager().ChangeLocale(Locales::EN);
    EXPECT_EQ(label.text(), "3 moves left!");
    // This has to drop the count of 3. Were it kept, the change to Polish below would bring the
    // moves text back over the level text.
    label.SetLocaleFormattedTextID("txt_level", placeholder, "1");
    localeManager().ChangeLocale(Locales::PL);
    EXPECT_EQ(label.text(), GetLocaleString("txt_level", "1"));
    localeManager().ChangeLocale(Locales::EN);
}

TEST(Texts, AFormattedTextKeepsItsValueThroughLanguagesAndHiding) {
    defineTemplate("Label", R"(<Object><LocaleText fontSize="25"/></Object>)");
    auto& label = instantiate("Label").get<LocaleText>();
    label.SetLocaleFormattedTextID("txt_level", placeholder, "9");
    // The language changes while the label is hidden, and the label must still come back in German
    // and with its value 9.
    label.object().hide();
    localeManager().ChangeLocale(Locales::DE);
    label.object().show();
    EXPECT_EQ(label.text(), GetLocaleString("txt_level", "9"));
    EXPECT_EQ(label.fontSize, 20);

    localeManager().ChangeLocale(Locales::EN);
    EXPECT_EQ(label.text(), "Level 9");
    // Back to 25 from the German 20: each language's size is worked out from the template's size,
    // not from the last one shown, or repeated changes would shrink the label bit by bit.
    EXPECT_EQ(label.fontSize, 25);

    // A literal string has no id to look up, so a change of language must leave it as it is.
    label.SetLocaleString("1,250");
    localeManager().ChangeToPreviousLocale();
    // Previous means the neighbour in the manager's order, not the language used before, which
    // would be German here.
    EXPECT_EQ(localeManager().currentLocale(), Locales::MS);
    EXPECT_EQ(label.text(), "1,250");

    // An id that no table holds empties the label, rather than leaving "1,250" on it, and reports
    // one error.
    label.SetLocaleTextID("txt_nonesuch");
    EXPECT_EQ(label.text(), "");
    EXPECT_EQ(takeErrors(), 1);
}

// The title with the language popup over it, and then the map behind it, in scripts of every kind.
TEST(Texts, EveryVisibleTextTakesTheChosenFlagAtOnce) {
    bootGame();
    // Keyed by path, so that the same label can be found again after a change of language. The
    // answer is held in a variable of the loop because the loop refers to a part of it.
    const auto shownTexts = [] {
        std::map<std::string, Json> texts;
        for (const Json shown = drive("ui"); const Json& text : shown["texts"]) texts[text["path"]] = text;
        return texts;
    };
    const auto tableText = [](Locales locale, const std::string& id) {
        // An id missing from a table reads as empty, so one that both languages lack counts as
        // unchanged below.
        const auto* entry = StringTable::of(locale).find(id);
        return entry ? entry->text : "";
    };
    const auto tourTheFlags = [&] {
        // English is set first so that it agrees with the starting value of before. The popup is
        // opened once and has to stay open through all six taps.
        drive("language EN\npopup SelectLanguage\nwait 1");
        Locales before = Locales::EN;
        for (const Locales after : {Locales::DE, Locales::RU, Locales::VI, Locales::JA, Locales::ZHsi, Locales::EN}) {
            const auto earlier = shownTexts();
            // Nothing waits between this tap and the reading of the texts, so a label that changes
            // late fails.
            tapButton(fmt::format("btn_{}", languageOf(after).code));
            int changed = 0;
            for (const auto& [path, text] : shownTexts()) {
                const std::string id = text["id"], shown = text["text"];
                EXPECT_TRUE(Text::canShow(shown)) << path << ": " << shown;
                // Only a text that must differ is compared: it has an id, was there before the
                // tap, and reads differently in the two tables. The check for missing letters
                // above covers the others too.
                if (id.empty() || !earlier.contains(path) || tableText(before, id) == tableText(after, id)) continue;
                EXPECT_NE(shown, earlier.at(path)["text"].get<std::string>())
                    << languageOf(after).code << " " << path << " " << id;
                ++changed;
            }
            // With every text skipped the loop would pass without comparing anything, so at least
            // two must really have changed.
            EXPECT_GE(changed, 2) << languageOf(after).code;
            before = after;
        }
        // The popup has to go before the play button beneath it is tapped for the second tour.
        drive("close");
    };
    tourTheFlags();
    drive("progress 20");
    tapButton("btn-play");
    tourTheFlags();
}

}  // namespace
}  // namespace puffmere
