/*
 * Does exact arithmetic, comparison and sort keys on numbers kept as text. parse() turns text into
 * a Decimal, whose trimmed form gives each value exactly one representation; comparing, formatting
 * and key building rely on that. Sums go through align(), which writes both numbers as digit
 * strings of equal width, and back through trimmed() and fits(), so a result that is too long or
 * out of range gives nothing rather than a rounded value.
 */
#include "platform/decimal_numbers.h"

#include <algorithm>

namespace puffmere {
namespace {

// A number as sign, significant digits without leading or trailing zeros, and the exponent that makes it
// 0.DIGITS x 10^exponent. Zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

constexpr size_t mostDigits = 38;
// 1E-130 is 0.1E-129, and below 1E126 is below 0.1E127.
constexpr int leastExponent = -129;
constexpr int greatestExponent = 126;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Dropping a leading zero moves the point, so the exponent falls with it; dropping a trailing one
// changes nothing. "007.50" arrives as 00750 with exponent 3 and leaves as 75 with exponent 1,
// that is 0.75 x 10^1. Zero loses its sign and exponent, so "-0" equals "0".
Decimal trimmed(bool negative, std::string digits, int exponent) {
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return {};
    digits.erase(0, first);
    exponent -= static_cast<int>(first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return {negative, std::move(digits), exponent};
}

bool fits(const Decimal& number) {
    return number.digits.empty() || (number.digits.size() <= mostDigits && number.exponent >= leastExponent &&
                                     number.exponent <= greatestExponent);
}

// Accepts an optional sign, digits with at most one point (".5" and "5." too) and an optional
// exponent; any character left over makes the whole text invalid. The limits are checked after
// trimming, so zeros at either end do not count towards the 38 digits.
std::optional<Decimal> parse(std::string_view text) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    std::string digits;
    int beforePoint = 0;
    bool point = false;
    for (; at < text.size() && (isDigit(text[at]) || (text[at] == '.' && !point)); ++at) {
        if (text[at] == '.') {
            point = true;
            continue;
        }
        digits += text[at];
        if (!point) ++beforePoint;
    }
    if (digits.empty()) return std::nullopt;
    long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) negativeExponent = text[at++] == '-';
        if (at == text.size()) return std::nullopt;
        for (; at < text.size() && isDigit(text[at]); ++at) {
            exponent = exponent * 10 + (text[at] - '0');
            // Stops long before the accumulator could overflow; even a zero with such an exponent
            // is refused.
            if (exponent > 100000) return std::nullopt;
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (at != text.size()) return std::nullopt;
    Decimal number = trimmed(negative, std::move(digits), beforePoint + static_cast<int>(exponent));
    if (!fits(number)) return std::nullopt;
    return number;
}

// Writes plain notation without an exponent. With digits 75, exponent -1 gives 0.075, exponent 1
// gives 7.5 and exponent 4 gives 7500.
std::string format(const Decimal& number) {
    if (number.digits.empty()) return "0";
    std::string text = number.negative ? "-" : "";
    const int length = static_cast<int>(number.digits.size());
    if (number.exponent <= 0)
        text += "0." + std::string(static_cast<size_t>(-number.exponent), '0') + number.digits;
    else if (number.exponent >= length)
        text += number.digits + std::string(static_cast<size_t>(number.exponent - length), '0');
    else
        text += number.digits.substr(0, static_cast<size_t>(number.exponent)) + "." +
                number.digits.substr(static_cast<size_t>(number.exponent));
    return text;
}

std::strong_ordering compareMagnitudes(const Decimal& a, const Decimal& b) {
    if (a.digits.empty() || b.digits.empty()) return a.digits.size() <=> b.digits.size();
    if (a.exponent != b.exponent) return a.exponent <=> b.exponent;
    // With equal exponents the first digits have the same place value, so text order is number
    // order: 75 against 8 is 0.75 against 0.8.
    return a.digits <=> b.digits;
}

std::strong_ordering compareNumbers(const Decimal& a, const Decimal& b) {
    const int signA = a.digits.empty() ? 0 : a.negative ? -1 : 1;
    const int signB = b.digits.empty() ? 0 : b.negative ? -1 : 1;
    if (signA != signB) return signA <=> signB;
    const auto magnitudes = compareMagnitudes(a, b);
    // Among negatives the larger magnitude is the smaller number, so the order is reversed.
    return signA < 0 ? 0 <=> magnitudes : magnitudes;
}

// Both as whole numbers of the same number of digits, in units of 10^scale.
struct Aligned {
    std::string a, b;
    int scale = 0;
};

Aligned align(const Decimal& a, const Decimal& b) {
    const auto low = [](const Decimal& d) { return d.exponent - static_cast<int>(d.digits.size()); };
    // The scale is the lower of the two last digits' places. A zero has no digits and takes the
    // other's scale. For 7.5 and 120 the scale is -1, giving 0075 and 1200.
    const int scale = std::min(a.digits.empty() ? low(b) : low(a), b.digits.empty() ? low(a) : low(b));
    auto whole = [scale, &low](const Decimal& d) {
        return d.digits.empty() ? std::string("0") : d.digits + std::string(size_t(low(d) - scale), '0');
    };
    Aligned aligned{whole(a), whole(b), scale};
    const size_t width = std::max(aligned.a.size(), aligned.b.size());
    aligned.a.insert(0, width - aligned.a.size(), '0');
    aligned.b.insert(0, width - aligned.b.size(), '0');
    return aligned;
}

std::string addDigits(const std::string& a, const std::string& b) {
    // One place more than the operands, which must be equally wide, for the last carry.
    std::string sum(a.size() + 1, '0');
    int carry = 0;
    for (size_t i = a.size(); i-- > 0;) {
        const int digit = (a[i] - '0') + (b[i] - '0') + carry;
        sum[i + 1] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    sum[0] = static_cast<char>('0' + carry);
    return sum;
}

// a >= b.
std::string subtractDigits(const std::string& a, const std::string& b) {
    std::string difference(a.size(), '0');
    int borrow = 0;
    for (size_t i = a.size(); i-- > 0;) {
        int digit = (a[i] - '0') - (b[i] - '0') - borrow;
        borrow = digit < 0;
        if (borrow) digit += 10;
        difference[i] = static_cast<char>('0' + digit);
    }
    return difference;
}

std::optional<std::string> sum(const Decimal& a, const Decimal& b) {
    const Aligned aligned = align(a, b);
    Decimal result;
    std::string digits;
    bool negative = false;
    // Equal signs add the magnitudes; otherwise the smaller is taken from the larger, whose sign
    // the result keeps. Equal widths let the strings compare as numbers. 5 and -7.5 align to 50
    // and 75, leaving 25 at scale -1: -2.5.
    if (a.negative == b.negative) {
        digits = addDigits(aligned.a, aligned.b);
        negative = a.negative;
    } else if (aligned.a >= aligned.b) {
        digits = subtractDigits(aligned.a, aligned.b);
        negative = a.negative;
    } else {
        digits = subtractDigits(aligned.b, aligned.a);
        negative = b.negative;
    }
    const int exponent = static_cast<int>(digits.size()) + aligned.scale;
    result = trimmed(negative, std::move(digits), exponent);
    if (!fits(result)) return std::nullopt;
    return format(result);
}

void putExponent(std::string& key, int exponent) {
    // High byte first, so that byte order is number order. The caller's offset of 0x8000 keeps
    // negative exponents positive.
    const auto biased = static_cast<std::uint16_t>(exponent);
    key += static_cast<char>(biased >> 8);
    key += static_cast<char>(biased & 0xFF);
}

}  // namespace

namespace decimal {

std::optional<std::string> normalise(std::string_view text) {
    const auto number = parse(text);
    if (!number) return std::nullopt;
    return format(*number);
}

std::strong_ordering compare(std::string_view a, std::string_view b) {
    // Text that is not a valid number counts as zero.
    return compareNumbers(parse(a).value_or(Decimal{}), parse(b).value_or(Decimal{}));
}

std::optional<std::string> add(std::string_view a, std::string_view b) {
    const auto left = parse(a), right = parse(b);
    if (!left || !right) return std::nullopt;
    return sum(*left, *right);
}

std::optional<std::string> subtract(std::string_view a, std::string_view b) {
    const auto left = parse(a);
    auto right = parse(b);
    if (!left || !right) return std::nullopt;
    right->negative = !right->negative;
    return sum(*left, *right);
}

// The first byte separates negatives (1), zero (2) and positives (3); then come the exponent and
// the digits. 7.5 has exponent 1 and 10 has exponent 2, so 10 sorts later although its first digit
// is smaller.
std::string sortKey(std::string_view text) {
    const Decimal number = parse(text).value_or(Decimal{});
    if (number.digits.empty()) return "\x02";
    std::string key;
    if (!number.negative) {
        key = "\x03";
        putExponent(key, 0x8000 + number.exponent);
        return key + number.digits;
    }
    key = "\x01";
    // Exponent and digits are both mirrored, so larger magnitudes sort first.
    putExponent(key, 0x8000 - number.exponent);
    for (const char digit : number.digits) key += static_cast<char>(0xFF - static_cast<unsigned char>(digit));
    // Higher than any mirrored digit, so that -1 sorts after -1.5, whose digits begin with the
    // same 1.
    return key + '\xFF';
}

}  // namespace decimal

}  // namespace puffmere
