/*
 * Works out a price before its discount by cutting the number out of the store's text, scaling it
 * and putting it back between the unchanged text on both sides. readNumber keeps the marks it
 * found along with the value, so that write can use them again. The two language lookups share one
 * table.
 */
#include "shop/store/price_text.h"

#include <fmt/format.h>

#include <cmath>

#include "prelude/parse.h"

namespace puffmere {
namespace {

constexpr std::string_view digits = "0123456789";

struct WrittenNumber {
    double value = 0;
    char point = '.';
    // Between groups of three digits. A space may be several bytes long.
    std::string_view gap = ",";
};

// The text begins and ends with a digit. A mark before exactly two last digits is the decimal one, and one before
// three separates thousands; after a mark any other count of digits ("4.5", "1,2345") cannot be told, so nothing.
std::optional<WrittenNumber> readNumber(std::string_view text) {
    WrittenNumber number;
    const size_t mark = text.find_last_of(".,");
    const size_t after = mark == text.npos ? 0 : text.size() - mark - 1;
    if (mark != text.npos && after != 2 && after != 3) return std::nullopt;
    const size_t decimals = after == 2 ? 2 : 0;
    const std::string_view whole = decimals > 0 ? text.substr(0, mark) : text;
    // A comma before two last digits, or a full stop among the whole digits, swaps the default
    // marks: "1.234,50" and "1.234" both get ',' as the point and '.' as the gap.
    if (decimals > 0 ? text[mark] == ',' : whole.find('.') != whole.npos) number = {0, ',', "."};
    // The gap is taken from the text itself, so "1 234,50" keeps its space.
    if (const size_t gap = whole.find_first_not_of(digits); gap != whole.npos)
        number.gap = whole.substr(gap, whole.find_first_of(digits, gap) - gap);

    // The marks are skipped and the decimals divided out afterwards: "1.234,50" gathers 123450,
    // then becomes 1234.5.
    for (const char character : text)
        if (digits.find(character) != digits.npos) number.value = number.value * 10 + (character - '0');
    number.value /= std::pow(10, decimals);
    return number;
}

std::string write(const WrittenNumber& number) {
    std::string text = fmt::format("{:.2f}", number.value);
    const size_t point = text.size() - 3;
    text[point] = number.point;
    // Working from the right keeps the positions still to come valid. The test for more than three
    // digits keeps a gap from leading the number: "1234.50" gets one after the 1, "123.00" none.
    for (size_t end = point; end > 3; end -= 3) text.insert(end - 3, number.gap);
    return text;
}

struct Homeland {
    std::string_view country;
    std::string_view language;
    std::string_view currency = {};
};

constexpr Homeland homelands[] = {
    {"PL", "PL", "PLN"}, {"TR", "TR", "TRY"},   {"NO", "NO", "NOK"}, {"VN", "VN", "VND"}, {"RU", "RU", "RUB"},
    {"MY", "MS", "MYR"}, {"KR", "KO", "KRW"},   {"JP", "JA", "JPY"}, {"DK", "DA", "DKK"}, {"SE", "SV", "SEK"},
    {"CZ", "CS", "CZK"}, {"CN", "ZHsi", "CNY"}, {"ES", "ES"},        {"DE", "DE"},        {"PT", "PT"},
    {"NL", "NL"},        {"IT", "IT"},          {"FR", "FR"},        {"FI", "FI"},        {"SG", "MS"},
    {"ID", "ID"},        {"", "IN", "IDR"},
};

std::string_view languageBy(std::string_view Homeland::* column, std::string_view code) {
    // The first matching row wins. An empty code must not be compared, since it would match a row
    // whose column is blank, such as Spain's missing currency.
    for (const Homeland& row : homelands)
        if (!code.empty() && row.*column == code) return row.language;
    return {};
}

}  // namespace

std::optional<std::string> RemoveCurrenncySymbol(std::string_view price, std::string_view discount) {
    const double percent = parseDouble(discount).value_or(-1);
    const size_t begin = price.find_first_of(digits), end = price.find_last_of(digits) + 1;
    // An unreadable discount has become -1 and fails here, as does 100, which would divide by zero
    // below. The negated form turns away NaN too.
    if (begin == price.npos || !(percent >= 0 && percent < 100)) return std::nullopt;

    std::optional<WrittenNumber> number = readNumber(price.substr(begin, end - begin));
    if (!number) return std::nullopt;
    // 7.50 at 25 percent becomes 750 / 75, which is 10.00.
    number->value = number->value * 100 / (100 - percent);
    return fmt::format("{}{}{}", price.substr(0, begin), write(*number), price.substr(end));
}

std::optional<std::string> undiscounted(std::string_view price, int discount) {
    return RemoveCurrenncySymbol(price, std::to_string(discount));
}

std::string_view getLanguageFromCurrancyCode(std::string_view currency) {
    return languageBy(&Homeland::currency, currency);
}

std::string_view GetcountryFromAlphaCode(std::string_view country) { return languageBy(&Homeland::country, country); }

}  // namespace puffmere
