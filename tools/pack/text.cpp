/*
 * Cuts text into trimmed pieces and reads numbers out of it. Trimming returns a view into the
 * caller's characters, which must outlive it, while the lists of pieces own their strings.
 */
#include "pack/text.h"

#include <charconv>

namespace pack {
namespace {

constexpr std::string_view blanks = " \t\r\n";

}  // namespace

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(blanks);
    // Text of nothing but blanks gives an empty view, which is what ends the loop in words.
    if (first == text.npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    while (true) {
        const size_t end = text.find(separator);
        // Without a further separator `end` is npos and this takes the whole rest, so "a,,b" gives
        // "a", "" and "b", and an empty text gives one empty piece.
        pieces.emplace_back(trimmed(text.substr(0, end)));
        if (end == text.npos) return pieces;
        text.remove_prefix(end + separator.size());
    }
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> found;
    while (!(text = trimmed(text)).empty()) {
        text.remove_prefix(found.emplace_back(text.substr(0, text.find_first_of(blanks))).size());
    }
    return found;
}

std::optional<double> toNumber(std::string_view text) {
    // from_chars accepts a minus sign but no plus.
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    // The whole text has to be consumed, so "12px" is refused instead of read as 12.
    if (error != std::errc() || end != text.end()) return std::nullopt;
    return value;
}

double number(std::string_view text) {
    if (const auto value = toNumber(text)) return *value;
    fail("'{}' is not a number", text);
}

}  // namespace pack
