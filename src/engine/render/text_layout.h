// Breaks a text into lines and shrinks it until it fits a box.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Takes the first character off a UTF-8 text that is not empty; a broken sequence is the replacement character.
char32_t takeCharacter(std::string_view& text);

struct TextStyle {
    float size = 30;
    float lineSpacing = 1;
    Vec2 box{};  // 0 leaves that direction unbounded
    bool wrap = true;
    float minScale = 0.4f;
    bool markup = false;

    bool operator==(const TextStyle&) const = default;
};

struct TextLayout {
    struct Letter {
        char32_t character = 0;
        float size = 0;
        std::optional<Rgba> colour;
        float x = 0;  // from the start of its line
    };
    struct Line {
        std::vector<Letter> letters;
        float width = 0;
        float baseline = 0;  // below the top of the text
    };

    std::vector<Line> lines;
    Vec2 size{};
    float scale = 1;  // below 1 when it had to shrink
    bool overflows = false;
};

TextLayout layOutText(std::string_view text, const TextStyle& style);

}  // namespace engine
