#include "engine/render/text_layout.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/markup.h"
#include "engine/sdl/font.h"

namespace engine {
namespace {

using Letter = TextLayout::Letter;
using Letters = std::span<const Letter>;

// Shares of the font size. The baseline leaves capitals and digits in the middle of their line.
constexpr float lineHeight = 1.2f;
constexpr float baselineDepth = 0.98f;
constexpr float shrinkStep = 0.96f;
constexpr float fitTolerance = 1.001f;

constexpr std::u32string_view neverStartsLine =
    U"、。，．！？：；）」』】〉》”’…・ー〜～々ぁぃぅぇぉっゃゅょァィゥェォッャュョ％!?,.:;)%";
constexpr std::u32string_view neverEndsLine = U"（「『【〈《“‘(";

// Applies the tag that the text starts with, if it is one of ours.
bool takeTag(std::string_view& text, Letter& pen, float plainSize) {
    if (!text.starts_with('<')) return false;
    const std::size_t end = text.find('>');
    if (end == std::string_view::npos) return false;
    const std::string_view tag = text.substr(1, end - 1);
    const std::string_view value = tag.substr(tag.find('=') + 1);
    if (tag.starts_with("color=")) {
        parseValue(value, pen.colour);
    } else if (tag.starts_with("size=")) {
        parseValue(value, pen.size);
    } else if (tag == "/color") {
        pen.colour.reset();
    } else if (tag == "/size") {
        pen.size = plainSize;
    } else {
        return false;
    }
    text.remove_prefix(end + 1);
    return true;
}

std::vector<Letter> readLetters(std::string_view text, const TextStyle& style) {
    std::vector<Letter> letters;
    Letter pen;
    pen.size = style.size;
    while (!text.empty()) {
        if (style.markup && takeTag(text, pen, style.size)) continue;
        pen.character = takeCharacter(text);
        if (pen.character == '\t') pen.character = ' ';
        if (pen.character >= ' ' || pen.character == '\n') letters.push_back(pen);
    }
    return letters;
}

// Chinese and Japanese have no spaces. Korean breaks at its spaces, as the other languages do.
bool isIdeographic(char32_t c) { return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xff00 && c <= 0xffef); }

// A path or an address breaks after its separators, as a hyphenated word after its hyphen; neither breaks before a
// number, so that 1/2 and 5-10 stay whole.
bool mayBreakBetween(char32_t before, char32_t after) {
    if (after == ' ' || neverStartsLine.find(after) != std::u32string_view::npos) return false;
    if (neverEndsLine.find(before) != std::u32string_view::npos) return false;
    const bool beforeNumber = after >= '0' && after <= '9';
    return before == ' ' || (before == '-' && after > '9') || (before == '/' && after != '/' && !beforeNumber);
}

// Japanese breaks between phrases, never inside a word; Chinese between characters, but not before its closing marks.
// One breaker for each script, made once: making one reads its dictionaries.
icu::BreakIterator* lineBreaker(Script script) {
    static std::array<std::unique_ptr<icu::BreakIterator>, 4> made;
    std::unique_ptr<icu::BreakIterator>& breaker = made.at(static_cast<std::size_t>(script));
    if (!breaker) {
        static constexpr std::array locales{"ja@lw=phrase", "ko", "zh_Hans", "zh_Hant"};
        UErrorCode status = U_ZERO_ERROR;
        breaker.reset(
            icu::BreakIterator::createLineInstance(icu::Locale(locales.at(static_cast<std::size_t>(script))), status));
        if (U_FAILURE(status)) breaker.reset();
    }
    return breaker.get();
}

// Whether a line may begin at each letter: by ICU's line breaker where Chinese or Japanese is written, otherwise at
// spaces and after hyphens and slashes.
std::vector<std::uint8_t> lineStarts(Letters letters) {
    std::vector<std::uint8_t> starts(letters.size(), 0);
    icu::BreakIterator* breaker = nullptr;
    if (std::ranges::any_of(letters, [](const Letter& letter) { return isIdeographic(letter.character); }))
        breaker = lineBreaker(font::script());
    if (!breaker) {
        for (std::size_t i = 1; i < letters.size(); ++i)
            starts[i] = mayBreakBetween(letters[i - 1].character, letters[i].character);
        return starts;
    }

    icu::UnicodeString text;
    std::vector<std::size_t> letterAt;  // of each unit of the text
    for (std::size_t i = 0; i < letters.size(); ++i) {
        text.append(static_cast<UChar32>(letters[i].character));
        letterAt.resize(static_cast<std::size_t>(text.length()), i);
    }
    breaker->setText(text);
    for (int32_t at = breaker->next(); at != icu::BreakIterator::DONE && at < text.length(); at = breaker->next())
        starts[letterAt[static_cast<std::size_t>(at)]] = 1;
    return starts;
}

float widthOf(const Letter& letter) { return font::advance(letter.character) * letter.size; }

// How many letters go on the next line. A word wider than the room stays whole unless `splitWords`.
std::size_t lineLength(Letters letters, std::span<const std::uint8_t> starts, float room, bool splitWords) {
    std::size_t lastBreak = 0;
    float width = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char32_t character = letters[i].character;
        if (i > 0 && starts[i] != 0) lastBreak = i;
        if (character == '\n') return i + 1;
        width += widthOf(letters[i]);
        if (room <= 0 || width <= room * fitTolerance || character == ' ') continue;
        if (lastBreak > 0) return lastBreak;
        if (splitWords && i > 0) return i;
    }
    return letters.size();
}

void addLine(TextLayout& layout, Letters letters, const TextStyle& style) {
    while (!letters.empty() && letters.back().character <= ' ') letters = letters.first(letters.size() - 1);
    TextLayout::Line line;
    float size = letters.empty() ? style.size * layout.scale : 0;
    for (Letter letter : letters) {
        letter.size *= layout.scale;
        letter.x = line.width;
        line.width += widthOf(letter);
        size = std::max(size, letter.size);
        line.letters.push_back(letter);
    }
    if (!layout.lines.empty()) layout.size.y += size * lineHeight * (style.lineSpacing - 1);
    line.baseline = layout.size.y + size * baselineDepth;
    layout.size = {std::max(layout.size.x, line.width), layout.size.y + size * lineHeight};
    layout.lines.push_back(std::move(line));
}

TextLayout layOutAt(Letters letters, std::span<const std::uint8_t> starts, const TextStyle& style, float scale,
                    bool splitWords) {
    TextLayout layout;
    layout.scale = scale;
    while (!letters.empty()) {
        const std::size_t length = lineLength(letters, starts, style.wrap ? style.box.x / scale : 0, splitWords);
        addLine(layout, letters.first(length), style);
        letters = letters.subspan(length);
        starts = starts.subspan(length);
    }
    const auto exceeds = [](float extent, float room) { return room > 0 && extent > room * fitTolerance; };
    layout.overflows = exceeds(layout.size.x, style.box.x) || exceeds(layout.size.y, style.box.y);
    return layout;
}

}  // namespace

char32_t takeCharacter(std::string_view& text) {
    constexpr char32_t replacement = 0xfffd;
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    int following = std::countl_one(lead) - 1;
    if (following < 1 || following > 3) return replacement;
    char32_t character = lead & (0x3fu >> following);
    for (; following > 0; --following) {
        if (text.empty() || (text.front() & 0xc0) != 0x80) return replacement;
        character = character << 6 | (text.front() & 0x3f);
        text.remove_prefix(1);
    }
    return character;
}

TextLayout layOutText(std::string_view text, const TextStyle& style) {
    const std::vector<Letter> letters = readLetters(text, style);
    const std::vector<std::uint8_t> starts = lineStarts(letters);
    const float minScale = std::clamp(style.minScale, 0.05f, 1.f);
    for (float scale = 1; scale > minScale; scale *= shrinkStep) {
        TextLayout layout = layOutAt(letters, starts, style, scale, false);
        if (!layout.overflows) return layout;
    }
    return layOutAt(letters, starts, style, minScale, true);
}

}  // namespace engine
