#include "engine/sdl/message_box.h"

#include <ranges>

#include "support/test.h"

namespace puffmere {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (const auto line : std::views::split(text, '\n')) lines.emplace_back(line.begin(), line.end());
    return lines;
}

// A box wider or taller than the screen is refused by the display, and the player sees nothing at all.
TEST(MessageBox, FitsAnyMessageToTheScreen) {
    const std::string path = "/home/player/" + std::string(5000, 'a') + "/end";
    const std::string message = "cannot use " + path + ": File name too long";
    const std::vector<std::string> lines = linesOf(engine::fitToBox(message, 40, 5));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "cannot use");
    EXPECT_EQ(lines[1], "/home/player/aaaaaa\u2026aaaaaaaaaaaaaaa/end:");
    EXPECT_EQ(lines[2], "File name too long");

    EXPECT_EQ(engine::fitToBox("Run puffmere --help\n\nto see the options.", 12, 5),
              "Run puffmere\n--help\n\nto see the\noptions.");
    const std::vector<std::string> many = linesOf(engine::fitToBox(std::string(100, '\n'), 40, 5));
    EXPECT_EQ(many.size(), 5u);
    EXPECT_EQ(many.back(), "\u2026");
    // Characters are counted, not bytes: a word of another script is cut where a character begins.
    EXPECT_EQ(engine::fitToBox("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 5, 1), "\u00e9\u00e9\u2026\u00e9\u00e9");
}

}  // namespace
}  // namespace puffmere
