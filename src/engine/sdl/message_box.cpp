/*
 * Fits text to a limited number of columns and lines, then shows it in SDL's simple error box.
 * Each paragraph is filled word by word, with overlong words cut in the middle first, and the line
 * limit is applied last. Widths are counted in UTF-8 characters, while cutting works on byte
 * offsets, so `byteAt` converts between them.
 */
#include "engine/sdl/message_box.h"

#include <SDL.h>

#include <vector>

namespace engine {
namespace {

constexpr std::string_view ellipsis = "\u2026";

// Characters, not bytes, so that a line of another script is as long as it looks.
size_t width(std::string_view text) {
    size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return count;
}

// Where the character `count` characters in begins.
size_t byteAt(std::string_view text, size_t count) {
    // Steps over a lead byte and its continuation bytes together, so a cut never splits a
    // character; a count past the end gives the text's size.
    size_t at = 0;
    for (; at < text.size() && count > 0; --count) do
            ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80);
    return at;
}

std::string shortened(std::string_view word, size_t columns) {
    if (width(word) <= columns) return std::string(word);
    // The ellipsis takes one column and the tail gets the odd one: 10 columns keep 4 characters,
    // the ellipsis and 5 more.
    const size_t head = (columns - 1) / 2, tail = columns - 1 - head;
    return std::string(word.substr(0, byteAt(word, head))) + std::string(ellipsis) +
           std::string(word.substr(byteAt(word, width(word) - tail)));
}

}  // namespace

std::string fitToBox(std::string_view message, size_t columns, size_t lines) {
    std::vector<std::string> fitted;
    // With `<=`, an empty message still yields one empty line, which `fitted.front()` below relies
    // on.
    for (size_t start = 0; start <= message.size();) {
        const size_t end = std::min(message.find('\n', start), message.size());
        const std::string_view paragraph = message.substr(start, end - start);
        std::string line;
        for (size_t at = 0; at < paragraph.size();) {
            const size_t next = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string word = shortened(paragraph.substr(at, next - at), columns);
            // The 1 is the joining space: at 10 columns, a line of 5 takes a word of 4 but not one
            // of 5.
            if (!line.empty() && width(line) + 1 + width(word) > columns) fitted.push_back(std::exchange(line, {}));
            line += (line.empty() ? "" : " ") + word;
            at = next + 1;
        }
        fitted.push_back(std::move(line));
        start = end + 1;
    }
    // The ellipsis replaces the last line kept, so 25 lines under a limit of 20 leave 19 of text.
    if (fitted.size() > lines) {
        fitted.resize(lines);
        fitted.back() = std::string(ellipsis);
    }
    std::string text = fitted.front();
    for (size_t line = 1; line < fitted.size(); ++line) text += "\n" + fitted[line];
    return text;
}

bool showErrorBox(const std::string& title, const std::string& message) {
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, fitToBox(title, 60, 1).c_str(), fitToBox(message).c_str(),
                                    nullptr) == 0;
}

}  // namespace engine
