#include "backend/email_address.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include "prelude/parse.h"

namespace puffmere {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Letters of other scripts arrive as UTF-8 and count as word characters.
bool isWord(char c) { return isLetter(c) || isDigit(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
bool isWordOrDash(char c) { return isWord(c) || c == '-'; }

bool all(std::string_view text, bool (*test)(char)) { return std::ranges::all_of(text, test); }

// Dotted word groups, a single letter, or two or more word characters.
bool isLocalPart(std::string_view local) {
    const auto groups = split(local, '.');
    if (groups.size() > 1)
        return std::ranges::all_of(groups,
                                   [](std::string_view group) { return !group.empty() && all(group, isWordOrDash); });
    if (local.size() == 1) return isLetter(local[0]);
    return local.size() >= 2 && all(local, isWordOrDash);
}

// 0 to 255, with up to three digits of which a third may only follow a 0 or 1, as "025" or "199".
bool isAddressNumber(std::string_view number) {
    if (number.empty() || number.size() > 3 || !all(number, isDigit)) return false;
    if (number.size() < 3 || number[0] == '0' || number[0] == '1') return true;
    if (number[0] != '2') return false;
    return number[1] < '5' || (number[1] == '5' && number[2] <= '5');
}

bool isDomain(std::string_view domain) {
    const auto parts = split(domain, '.');
    if (parts.size() == 4 && std::ranges::all_of(parts, isAddressNumber)) return true;
    if (parts.size() < 2) return false;
    for (const std::string_view label : parts | std::views::take(parts.size() - 1))
        if (label.size() < 2 || !(isLetter(label[0]) || isDigit(label[0])) || !all(label, isWordOrDash)) return false;
    const std::string_view last = parts.back();
    return last.size() >= 2 && last.size() <= 24 && isLetter(last[0]) &&
           all(last, [](char c) { return isLetter(c) || isDigit(c) || c == '-'; });
}

}  // namespace

bool IsEmail(std::string_view address) {
    const auto at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
    return isLocalPart(address.substr(0, at)) && isDomain(address.substr(at + 1));
}

}  // namespace puffmere
