// What the butterfly lessons say of colours, in every language, against what their taps do to the butterfly.
#include <set>

#include "board/model/grid.h"
#include "engine/render/text.h"
#include "locale/locales.h"
#include "tutorials/lessons.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// How each language names the seven colours, blue to pink: the beginnings of the words, in lower case. A longer one
// is looked for first and taken out, so that a pink "merah muda" is not also read as a red "merah". Where a word may
// stand inside another (Czech puts a prefix before its colour verbs; Chinese and Japanese have no spaces), any place
// counts; elsewhere only the beginning of a word.
struct ColourWords {
    std::string_view language;
    std::array<std::vector<std::string_view>, colourCount> words;
    bool withinWords = false;
};

const ColourWords colourWords[] = {
    {"EN", {{{"blue"}, {"orange"}, {"purple"}, {"yellow"}, {"green"}, {"red"}, {"pink"}}}},
    {"DA", {{{"blå"}, {"orange"}, {"lilla"}, {"gul"}, {"grøn"}, {"rød"}, {"lyserød", "pink"}}}},
    {"NL", {{{"blauw"}, {"oranje"}, {"paars"}, {"geel", "gele"}, {"groen"}, {"rood", "rode"}, {"roze"}}}},
    {"FI",
     {{{"sini"},
       {"oranssi"},
       {"violetti", "purppura", "lila"},
       {"keltai"},
       {"vihre"},
       {"punai"},
       {"vaaleanpunai", "pinkki"}}}},
    {"FR", {{{"bleu"}, {"orange"}, {"violet"}, {"jaune"}, {"vert"}, {"rouge"}, {"rose"}}}},
    {"DE", {{{"blau"}, {"orange"}, {"lila", "violett"}, {"gelb"}, {"grün"}, {"rot"}, {"rosa", "pink"}}}},
    {"IT", {{{"blu"}, {"arancion"}, {"viola"}, {"giall"}, {"verd"}, {"ross"}, {"rosa"}}}},
    {"JA", {{{"青"}, {"オレンジ", "橙"}, {"紫"}, {"黄"}, {"緑"}, {"赤"}, {"ピンク", "桃"}}}, true},
    {"KO", {{{"파란", "파랑"}, {"주황"}, {"보라"}, {"노란", "노랑"}, {"초록"}, {"빨간", "빨강"}, {"분홍", "핑크"}}}},
    {"NO", {{{"blå"}, {"oransje"}, {"lilla"}, {"gul"}, {"grønn"}, {"rød"}, {"rosa"}}}},
    {"PT", {{{"azul"}, {"laranja"}, {"roxo", "roxa"}, {"amarel"}, {"verde"}, {"vermelh"}, {"rosa"}}}},
    {"RU", {{{"син", "голуб"}, {"оранжев"}, {"фиолет"}, {"жёлт", "желт"}, {"зелён", "зелен"}, {"красн"}, {"розов"}}}},
    {"ZHsi", {{{"蓝"}, {"橙"}, {"紫"}, {"黄"}, {"绿"}, {"红"}, {"粉"}}}, true},
    {"ZHtr", {{{"藍"}, {"橙"}, {"紫"}, {"黃"}, {"綠"}, {"紅"}, {"粉"}}}, true},
    {"ES", {{{"azul"}, {"naranja"}, {"morad"}, {"amarill"}, {"verde"}, {"roj"}, {"rosa"}}}},
    {"SV", {{{"blå"}, {"orange"}, {"lila"}, {"gul"}, {"grön"}, {"röd"}, {"rosa"}}}},
    {"CS", {{{"modr"}, {"oranž"}, {"fialov"}, {"žlut"}, {"zelen"}, {"červen"}, {"růžov"}}}, true},
    {"IN", {{{"biru"}, {"oranye"}, {"ungu"}, {"kuning"}, {"hijau"}, {"merah"}, {"merah muda", "pink"}}}},
    {"VI", {{{"xanh dương", "xanh da trời"}, {"cam"}, {"tím"}, {"vàng"}, {"xanh lá"}, {"đỏ"}, {"hồng"}}}},
    {"HU", {{{"kék"}, {"narancs"}, {"lila"}, {"sárga"}, {"zöld"}, {"piros"}, {"rózsaszín"}}}},
    {"RO", {{{"albastr"}, {"portocal"}, {"mov"}, {"galben"}, {"verde", "verzi"}, {"roș", "roş"}, {"roz"}}}},
    {"PL", {{{"niebiesk"}, {"pomarańcz"}, {"fiolet"}, {"żółt"}, {"zielon"}, {"czerwon"}, {"różow"}}}},
    {"EL", {{{"μπλε"}, {"πορτοκαλ"}, {"μωβ"}, {"κίτριν"}, {"πράσιν"}, {"κόκκιν"}, {"ροζ"}}}},
    {"TR", {{{"mavi"}, {"turuncu"}, {"mor"}, {"sarı"}, {"yeşil"}, {"kırmızı"}, {"pembe"}}}},
    {"MS", {{{"biru"}, {"oren", "jingga"}, {"ungu"}, {"kuning"}, {"hijau"}, {"merah"}, {"merah jambu"}}}},
};

std::set<Colour> coloursNamedIn(std::string text, const ColourWords& language) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    std::vector<std::pair<std::string_view, Colour>> words;
    for (std::size_t i = 0; i < colourCount; ++i) {
        for (std::string_view word : language.words[i]) words.emplace_back(word, allColours[i]);
    }
    std::ranges::stable_sort(words, std::greater{}, [](const auto& word) { return word.first.size(); });
    // Any byte of a letter outside ASCII counts as a letter, and so does what stands for a word already found.
    constexpr char found = '_';
    const auto inWord = [](unsigned char c) { return std::isalnum(c) || c >= 0x80 || c == found; };
    std::set<Colour> named;
    for (const auto& [word, colour] : words) {
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            if (!language.withinWords && at > 0 && inWord(text[at - 1])) continue;
            named.insert(colour);
            text.replace(at, word.size(), word.size(), found);
        }
    }
    return named;
}

std::string namesOf(const std::set<Colour>& colours) {
    return fmt::format("{}", fmt::join(colours | std::views::transform(colourName), ", "));
}

void addWordsUnder(const Object& object, std::string& words) {
    if (!object.active()) return;
    if (const auto* text = object.tryGet<Text>(); text && text->id != "txt_skip") words += text->text() + "\n";
    for (const Ref<Object>& child : object.children()) addWordsUnder(*child, words);
}

// What the box of the lesson's present step says.
std::string boxWords() {
    std::string words;
    addWordsUnder(Tutorial::running()->overlay().object(), words);
    return words;
}

Ask::Kind askedNow() {
    const Tutorial& tutorial = *Tutorial::running();
    return tutorial.script().steps[tutorial.stage()].ask.kind;
}

struct ButterflyLesson {
    int level;  // the shipped level whose lesson it is, or 0 for the attached lesson `name`
    std::string_view name;
    CellPos butterfly;
    CellPos partner;  // what the butterfly is then swapped with
};

class ButterflyWords : public testing::TestWithParam<ButterflyLesson> {
protected:
    void SetUp() override { bootGame(); }
};

TEST(ButterflyWordsTable, HasTheColoursOfEveryLanguage) {
    for (const Language& language : locals) {
        EXPECT_EQ(std::ranges::count(colourWords, language.code, &ColourWords::language), 1) << language.code;
    }
}

// The lesson is played in each language: taps that turn the butterfly are told of by the colour that they turn it to,
// a tap that leaves it as it is by none, and the swap that follows by no colour that the swap does not bring together.
TEST_P(ButterflyWords, NameTheColourThatTheLessonsOwnTapsGiveInEveryLanguage) {
    const ButterflyLesson& lesson = GetParam();
    for (const ColourWords& language : colourWords) {
        SCOPED_TRACE(language.language);
        drive(fmt::format("language {}", language.language));
        if (lesson.level != 0)
            enterShippedLevel(lesson.level);
        else
            enterLesson(findAttachable(lesson.name)->script());
        // The step that asks for the taps, on a butterfly that stands there by then.
        while (awaitLesson() && askedNow() != Ask::Kind::Tap) followLesson();
        ASSERT_TRUE(Tutorial::running());
        const std::size_t tapStep = Tutorial::running()->stage();
        ASSERT_TRUE(grid().at(lesson.butterfly)->holds(PieceKind::Butterfly)) << boardPicture();
        const Colour before = grid().at(lesson.butterfly)->_Candy->colour;
        const std::string asked = boxWords();
        while (awaitLesson() && Tutorial::running()->stage() == tapStep) followLesson();
        ASSERT_TRUE(Tutorial::running());
        ASSERT_EQ(askedNow(), Ask::Kind::Swipe);
        const Colour butterfly = grid().at(lesson.butterfly)->_Candy->colour;
        const Colour partner = grid().at(lesson.partner)->_Candy->colour;
        const std::string swap = boxWords();

        std::set<Colour> given;
        if (butterfly != before) given.insert(butterfly);
        EXPECT_EQ(namesOf(coloursNamedIn(asked, language)), namesOf(given)) << asked;
        const std::set<Colour> onTheSwap{butterfly, partner};
        EXPECT_TRUE(std::ranges::includes(onTheSwap, coloursNamedIn(swap, language)))
            << swap << "names a colour that neither the butterfly (" << colourName(butterfly) << ") nor its partner ("
            << colourName(partner) << ") has";
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, ButterflyWords,
                         testing::Values(ButterflyLesson{4, "helpNewRainbow", {3, 3}, {3, 4}},
                                         ButterflyLesson{0, "HelpMatch5", {4, 3}, {4, 4}},
                                         ButterflyLesson{0, "HelpMatchStripeWrap", {1, 3}, {1, 4}},
                                         ButterflyLesson{0, "helpNewRainbowCombination", {1, 3}, {1, 4}}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace puffmere
