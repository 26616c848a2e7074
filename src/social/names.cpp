/*
 * Decodes the escapes in a friend's name and cuts names to a number of characters. unescapeName
 * works in one pass and gives back its input unchanged at the first escape it cannot read, so a
 * name is never half decoded. shortName measures the first word in UTF-8 characters, which keeps a
 * cut from falling inside one.
 */
#include "social/names.h"

#include <optional>

namespace puffmere {

namespace {

// Writes one code point as one to four bytes, six bits in each byte after the first. U+00E9
// becomes 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads exactly the first four characters and ignores what follows. Shorter text or any other
// character gives no value.
std::optional<char32_t> fourHexDigits(std::string_view text) {
    if (text.size() < 4) return std::nullopt;
    char32_t value = 0;
    for (const char c : text.substr(0, 4)) {
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<char32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<char32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<char32_t>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return value;
}

// The byte length of the first `count` characters of UTF-8 text, and whether the text holds more.
size_t prefixBytes(std::string_view text, int count, bool& more) {
    size_t at = 0;
    for (int seen = 0; at < text.size(); ++seen) {
        if (seen == count) {
            more = true;
            return at;
        }
        // Steps over the lead byte and then over its continuation bytes, those of the form
        // 10xxxxxx, so one round is one character.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    more = false;
    return at;
}

}  // namespace

std::string unescapeName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            out += name[i];
            continue;
        }
        // A backslash as the last character has nothing to escape, so the whole name goes back as
        // it came.
        if (++i == name.size()) return std::string(name);
        switch (name[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case '"':
            case '\\':
            case '/': out += name[i]; break;
            case 'u': {
                auto unit = fourHexDigits(name.substr(i + 1));
                if (!unit) return std::string(name);
                // Leaves `i` on the last hex digit; the loop's own step then moves past it.
                i += 4;
                char32_t c = *unit;
                // A character beyond the basic plane comes as two escapes.
                if (c >= 0xD800 && c < 0xDC00) {
                    const auto low = name.substr(i + 1, 2) == "\\u" ? fourHexDigits(name.substr(i + 3)) : std::nullopt;
                    if (!low || *low < 0xDC00 || *low >= 0xE000) return std::string(name);
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600.
                    c = 0x10000 + ((c - 0xD800) << 10) + (*low - 0xDC00);
                    i += 6;
                } else if (c >= 0xDC00 && c < 0xE000) {
                    return std::string(name);
                }
                appendUtf8(out, c);
                break;
            }
            default: return std::string(name);
        }
    }
    return out;
}

// Without a blank the whole name is returned, and a leading blank gives an empty word. The result
// is a view into the caller's text and must not outlive it.
std::string_view firstWord(std::string_view name) { return name.substr(0, name.find(' ')); }

std::string shortName(std::string_view name, int longerThan, int keep) {
    const std::string_view word = firstWord(name);
    bool longer = false;
    // With longerThan 10 and keep 8, a word of 10 characters stays whole, and one of 11 becomes
    // its first 8 and "..".
    prefixBytes(word, longerThan, longer);
    if (!longer) return std::string(word);
    bool more = false;
    return std::string(word.substr(0, prefixBytes(word, keep, more))) + "..";
}

}  // namespace puffmere
