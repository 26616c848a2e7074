// Where a lesson's Skip stands: at every card of every lesson that has one, in either shape of the window, it can be
// pressed, and it covers no piece of the board, no other control and none of the box's words.
#include "locale/locales.h"
#include "tutorials/lessons.h"
#include "tutorials/scripts.h"

namespace puffmere {

namespace {

struct ScreenRect {
    float x, y, w, h;

    bool overlaps(const ScreenRect& other) const {
        return std::min(x + w, other.x + other.w) > std::max(x, other.x) &&
               std::min(y + h, other.y + other.h) > std::max(y, other.y);
    }
};

ScreenRect rectOf(const Json& rect) { return {rect[0], rect[1], rect[2], rect[3]}; }

std::string shown(const Json& rect) { return rect.dump(); }

void expectSkipClear(const std::string& where) {
    const Json ui = drive("ui");
    const auto isSkip = [](const Json& button) { return button["path"].get<std::string>().ends_with("SkipButton"); };
    const auto skip = std::ranges::find_if(ui["buttons"], isSkip);
    ASSERT_NE(skip, ui["buttons"].end()) << where << ": no Skip that can be pressed";
    EXPECT_FALSE(skip->contains("covered")) << where << ": Skip is covered by " << (*skip)["covered"];
    EXPECT_FALSE(skip->contains("coveredParts")) << where << ": Skip is covered in part by " << (*skip)["coveredParts"];
    const ScreenRect at = rectOf((*skip)["rect"]);
    const Vec2 screen = Screen::size();
    EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x + at.w <= screen.x && at.y + at.h <= screen.y)
        << where << ": Skip at " << shown((*skip)["rect"]) << " is not on the screen";

    for (const Json& button : ui["buttons"]) {
        if (isSkip(button)) continue;
        EXPECT_FALSE(at.overlaps(rectOf(button["rect"])))
            << where << ": Skip at " << shown((*skip)["rect"]) << " covers " << button["path"];
    }
    for (const Json& text : ui["texts"]) {
        const std::string path = text["path"];
        if (path.find("/Speech/") == std::string::npos || path.starts_with((*skip)["path"].get<std::string>()))
            continue;
        EXPECT_FALSE(at.overlaps(rectOf(text["rect"])))
            << where << ": Skip at " << shown((*skip)["rect"]) << " covers the words " << text["text"];
    }
    // The guide who floats beside the level's display, in the sky of the portrait header or below the landscape panel.
    const Json guide = drive("tree 3 img-ballonBack");
    for (const Json& part : guide["tree"]["children"].at(0)["children"]) {
        if (!part.contains("rect")) continue;
        EXPECT_FALSE(at.overlaps(rectOf(part["rect"])))
            << where << ": Skip at " << shown((*skip)["rect"]) << " covers the guide's " << part["name"];
    }
    const Json board = drive("board");
    for (std::size_t row = 0; row < board["cells"].size(); ++row) {
        for (std::size_t column = 0; column < board["cells"][row].size(); ++column) {
            const Json& cell = board["cells"][row][column];
            if (cell["kind"].is_null() || !cell.contains("rect")) continue;
            EXPECT_FALSE(at.overlaps(rectOf(cell["rect"])))
                << where << ": Skip at " << shown((*skip)["rect"]) << " covers the piece on " << row << "," << column;
        }
    }
}

class SkipButton : public testing::TestWithParam<Script> {
protected:
    void SetUp() override {
        bootGame();
        drive("pref HelpPowerComboNormal int 1\npref HelpPowerComboBoss int 1");
    }
};

// Each card is seen in the shape of window that the lesson began in, and again once the window has turned.
TEST_P(SkipButton, CanBePressedAndCoversNoPieceControlOrWordAtEveryCard) {
    const Script& script = GetParam();
    // Landscape windows of two widths, in which the guide's balloon floats below the level's display.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 3> shapes{
        {{"640 960", "1088 720"}, {"1088 720", "640 960"}, {"960 640", "640 960"}}};
    for (const auto& [size, turned] : shapes) {
        drive(fmt::format("resize {}", size));
        enterLesson(script);
        std::size_t cards = 0;
        for (int touches = 0; const Ref<Tutorial> tutorial = nextShownStep(touches); ++touches) {
            if (tutorial->script().name != script.name) break;
            if (tutorial->overlay().box()) {
                ++cards;
                const std::string where = fmt::format("{} at step {}", script.name, tutorial->stage() + 1);
                runFor(0.5f);
                expectSkipClear(fmt::format("{} in a window of {}", where, size));
                drive(fmt::format("resize {}\nwait 0.5", turned));
                expectSkipClear(fmt::format("{} in a window turned to {}", where, turned));
                drive(fmt::format("resize {}\nwait 0.5", size));
            }
            followLesson();
        }
        EXPECT_GT(cards, 0u) << size;
    }
}

// A language whose word for it is long widens the button, rather than shrinking the word, and it still stands clear
// in either shape of window.
TEST(SkipButtonWords, ReadAtTheirFullSizeInEveryLanguage) {
    bootGame();
    for (const Language& language : locals) {
        for (const std::string_view size : {"640 960", "1088 720"}) {
            const std::string where = fmt::format("{} in a window of {}", language.code, size);
            drive(fmt::format("language {}\nresize {}", language.code, size));
            enterShippedLevel(1);
            ASSERT_TRUE(awaitLesson()) << where;
            runFor(0.5f);
            const Json texts = drive("ui")["texts"];
            const auto label = std::ranges::find_if(
                texts, [](const Json& text) { return text["path"].get<std::string>().ends_with("SkipButton/Label"); });
            ASSERT_NE(label, texts.end()) << where;
            EXPECT_EQ((*label)["shrinkage"], 1) << where << ": " << (*label)["text"];
            expectSkipClear(where);
        }
    }
}

std::vector<Script> skippable(std::vector<Script> scripts) {
    std::erase_if(scripts, [](const Script& script) { return !script.skippable; });
    return scripts;
}

INSTANTIATE_TEST_SUITE_P(Shipped, SkipButton, testing::ValuesIn(skippable(levelScripts())),
                         [](const auto& row) { return fmt::format("Level{}", row.param.level); });
INSTANTIATE_TEST_SUITE_P(Attached, SkipButton, testing::ValuesIn(skippable(attachedScripts())),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace puffmere
