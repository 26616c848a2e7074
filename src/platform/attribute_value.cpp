#include "platform/attribute_value.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/storage/cipher.h"

namespace puffmere {
namespace {

using nlohmann::json;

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
            if (exponent > 100000) return std::nullopt;
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (at != text.size()) return std::nullopt;
    Decimal number = trimmed(negative, std::move(digits), beforePoint + static_cast<int>(exponent));
    if (!fits(number)) return std::nullopt;
    return number;
}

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
    return a.digits <=> b.digits;
}

std::strong_ordering compareNumbers(const Decimal& a, const Decimal& b) {
    const int signA = a.digits.empty() ? 0 : a.negative ? -1 : 1;
    const int signB = b.digits.empty() ? 0 : b.negative ? -1 : 1;
    if (signA != signB) return signA <=> signB;
    const auto magnitudes = compareMagnitudes(a, b);
    return signA < 0 ? 0 <=> magnitudes : magnitudes;
}

// Both as whole numbers of the same number of digits, in units of 10^scale.
struct Aligned {
    std::string a, b;
    int scale = 0;
};

Aligned align(const Decimal& a, const Decimal& b) {
    const auto low = [](const Decimal& d) { return d.exponent - static_cast<int>(d.digits.size()); };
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
    putExponent(key, 0x8000 - number.exponent);
    for (const char digit : number.digits) key += static_cast<char>(0xFF - static_cast<unsigned char>(digit));
    return key + '\xFF';
}

}  // namespace decimal

AttributeValue::AttributeValue(std::int64_t number) : value_(Number{std::to_string(number)}) {}

std::optional<AttributeValue> AttributeValue::number(std::string_view decimal) {
    auto text = decimal::normalise(decimal);
    if (!text) return std::nullopt;
    AttributeValue value;
    value.value_ = Number{std::move(*text)};
    return value;
}

AttributeValue AttributeValue::binary(std::string bytes) {
    AttributeValue value;
    value.value_ = Binary{std::move(bytes)};
    return value;
}

AttributeValue AttributeValue::stringSet(std::set<std::string> texts) {
    AttributeValue value;
    value.value_ = Set{false, std::move(texts)};
    return value;
}

std::optional<AttributeValue> AttributeValue::numberSet(const std::vector<std::string>& decimals) {
    Set set{true, {}};
    for (const std::string& text : decimals) {
        auto number = decimal::normalise(text);
        if (!number) return std::nullopt;
        set.members.insert(std::move(*number));
    }
    AttributeValue value;
    value.value_ = std::move(set);
    return value;
}

AttributeValue::Type AttributeValue::type() const {
    switch (value_.index()) {
        case 0: return Type::Null;
        case 1: return Type::String;
        case 2: return Type::Number;
        case 3: return Type::Binary;
        case 4: return Type::Bool;
        case 5: return Type::List;
        case 6: return Type::Map;
        default: return std::get<Set>(value_).numbers ? Type::NumberSet : Type::StringSet;
    }
}

const std::string& AttributeValue::text() const {
    static const std::string none;
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    if (const auto* number = std::get_if<Number>(&value_)) return number->text;
    if (const auto* binary = std::get_if<Binary>(&value_)) return binary->bytes;
    return none;
}

std::optional<std::int64_t> AttributeValue::integer() const {
    const auto* number = std::get_if<Number>(&value_);
    if (!number) return std::nullopt;
    std::int64_t whole = 0;
    const char* end = number->text.data() + number->text.size();
    const auto [stop, error] = std::from_chars(number->text.data(), end, whole);
    if (error != std::errc() || stop != end) return std::nullopt;
    return whole;
}

bool AttributeValue::flag() const {
    const auto* flag = std::get_if<bool>(&value_);
    return flag && *flag;
}

const AttributeValue::List& AttributeValue::list() const {
    static const List none;
    const auto* list = std::get_if<List>(&value_);
    return list ? *list : none;
}

const Item& AttributeValue::map() const {
    static const Item none;
    const auto* map = std::get_if<Item>(&value_);
    return map ? *map : none;
}

const std::set<std::string>& AttributeValue::members() const {
    static const std::set<std::string> none;
    const auto* set = std::get_if<Set>(&value_);
    return set ? set->members : none;
}

AttributeValue::List& AttributeValue::list() { return std::get<List>(value_); }
Item& AttributeValue::map() { return std::get<Item>(value_); }
std::set<std::string>& AttributeValue::members() { return std::get<Set>(value_).members; }

size_t AttributeValue::size() const {
    switch (type()) {
        case Type::String:
        case Type::Binary: return text().size();
        case Type::Number: return (text().size() + 1) / 2 + 1;
        case Type::Bool:
        case Type::Null: return 1;
        case Type::List: {
            size_t total = 3;
            for (const AttributeValue& element : list()) total += element.size() + 1;
            return total;
        }
        case Type::Map: {
            size_t total = 3;
            for (const auto& [name, element] : map()) total += name.size() + element.size() + 1;
            return total;
        }
        case Type::StringSet:
        case Type::NumberSet: {
            size_t total = 0;
            for (const std::string& member : members()) total += member.size();
            return total;
        }
    }
    return 0;
}

std::string_view typeName(AttributeValue::Type type) {
    using enum AttributeValue::Type;
    switch (type) {
        case String: return "S";
        case Number: return "N";
        case Binary: return "B";
        case Bool: return "BOOL";
        case Null: return "NULL";
        case List: return "L";
        case Map: return "M";
        case StringSet: return "SS";
        case NumberSet: return "NS";
    }
    return "";
}

json toJson(const AttributeValue& value) {
    using enum AttributeValue::Type;
    const std::string name(typeName(value.type()));
    switch (value.type()) {
        case String:
        case Number: return {{name, value.text()}};
        case Binary: return {{name, engine::cipher::toBase64(value.text())}};
        case Bool: return {{name, value.flag()}};
        case Null: return {{name, true}};
        case List: {
            json list = json::array();
            for (const AttributeValue& element : value.list()) list.push_back(toJson(element));
            return {{name, std::move(list)}};
        }
        case Map: return {{name, toJson(value.map())}};
        case StringSet:
        case NumberSet: {
            json members = json::array();
            for (const std::string& member : value.members()) members.push_back(member);
            return {{name, std::move(members)}};
        }
    }
    return {};
}

json toJson(const Item& item) {
    json object = json::object();
    for (const auto& [name, value] : item) object[name] = toJson(value);
    return object;
}

std::optional<AttributeValue> valueFromJson(const json& value, std::string* why) {
    const auto fail = [why](std::string reason) -> std::optional<AttributeValue> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!value.is_object() || value.size() != 1) return fail("an attribute value must have exactly one type");
    const auto entry = value.begin();
    const std::string& type = entry.key();
    const json& content = entry.value();
    if (type == "S" && content.is_string()) return AttributeValue(content.get<std::string>());
    if (type == "N" && content.is_string()) {
        auto number = AttributeValue::number(content.get_ref<const std::string&>());
        return number ? number : fail("the number " + content.get<std::string>() + " cannot be held");
    }
    if (type == "B" && content.is_string()) {
        auto bytes = engine::cipher::fromBase64(content.get_ref<const std::string&>());
        return bytes ? std::optional(AttributeValue::binary(std::move(*bytes))) : fail("binary that is not Base64");
    }
    if (type == "BOOL" && content.is_boolean()) return AttributeValue(content.get<bool>());
    if (type == "NULL" && content.is_boolean()) {
        return content.get<bool>() ? std::optional(AttributeValue()) : fail("null must be true");
    }
    if (type == "L" && content.is_array()) {
        AttributeValue::List list;
        for (const json& element : content) {
            auto parsed = valueFromJson(element, why);
            if (!parsed) return std::nullopt;
            list.push_back(std::move(*parsed));
        }
        return AttributeValue(std::move(list));
    }
    if (type == "M" && content.is_object()) {
        auto map = itemFromJson(content, why);
        return map ? std::optional(AttributeValue(std::move(*map))) : std::nullopt;
    }
    if ((type == "SS" || type == "NS") && content.is_array()) {
        if (content.empty()) return fail("a set may not be empty");
        std::vector<std::string> members;
        for (const json& member : content) {
            if (!member.is_string()) return fail("a set holds texts");
            members.push_back(member.get<std::string>());
        }
        std::optional<AttributeValue> set = type == "SS" ? AttributeValue::stringSet({members.begin(), members.end()})
                                                         : AttributeValue::numberSet(members);
        if (!set) return fail("a number set holds a text that is not a number");
        if (set->members().size() != members.size()) return fail("the set holds duplicates");
        return set;
    }
    return fail("an attribute value of an unknown type " + type);
}

std::optional<Item> itemFromJson(const json& object, std::string* why) {
    if (!object.is_object()) {
        if (why) *why = "an item must be an object";
        return std::nullopt;
    }
    Item item;
    for (const auto& [name, value] : object.items()) {
        auto parsed = valueFromJson(value, why);
        if (!parsed) return std::nullopt;
        item.emplace(name, std::move(*parsed));
    }
    return item;
}

namespace {

// A reader of the plain form over one text: each step takes what it expects after any blanks, or fails.
class PlainReader {
public:
    explicit PlainReader(std::string_view text) : text_(text) {}

    bool take(char wanted) {
        skipBlanks();
        if (at_ >= text_.size() || text_[at_] != wanted) return false;
        ++at_;
        return true;
    }
    bool takeWord(std::string_view word) {
        skipBlanks();
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }
    // A quoted text of printable ASCII without escapes.
    std::optional<std::string_view> quoted() {
        if (!take('"')) return std::nullopt;
        const size_t from = at_;
        for (; at_ < text_.size() && text_[at_] != '"'; ++at_) {
            const auto byte = static_cast<unsigned char>(text_[at_]);
            if (byte < 0x20 || byte >= 0x7f || byte == '\\') return std::nullopt;
        }
        if (at_ >= text_.size()) return std::nullopt;
        return text_.substr(from, at_++ - from);
    }
    bool atEnd() {
        skipBlanks();
        return at_ == text_.size();
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r'))
            ++at_;
    }

    std::string_view text_;
    size_t at_ = 0;
};

std::optional<AttributeValue> plainValue(PlainReader& reader) {
    const std::optional<std::string_view> type = reader.quoted();
    if (!type || !reader.take(':')) return std::nullopt;
    std::optional<AttributeValue> value;
    if (*type == "S" || *type == "N") {
        const std::optional<std::string_view> content = reader.quoted();
        if (!content) return std::nullopt;
        value = *type == "S" ? std::optional(AttributeValue(std::string(*content))) : AttributeValue::number(*content);
    } else if (*type == "BOOL") {
        if (reader.takeWord("true"))
            value = AttributeValue(true);
        else if (reader.takeWord("false"))
            value = AttributeValue(false);
    } else if (*type == "NULL" && reader.takeWord("true")) {
        value = AttributeValue();
    }
    if (!value || !reader.take('}')) return std::nullopt;
    return value;
}

// What plainValue would read, counted as AttributeValue::size counts it, without making it.
std::optional<size_t> plainValueSize(PlainReader& reader) {
    const std::optional<std::string_view> type = reader.quoted();
    if (!type || !reader.take(':')) return std::nullopt;
    std::optional<size_t> size;
    if (*type == "S") {
        if (const std::optional<std::string_view> content = reader.quoted()) size = content->size();
    } else if (*type == "N") {
        const std::optional<std::string_view> content = reader.quoted();
        if (const std::optional<std::string> number = content ? decimal::normalise(*content) : std::nullopt)
            size = (number->size() + 1) / 2 + 1;
    } else if ((*type == "BOOL" && (reader.takeWord("true") || reader.takeWord("false"))) ||
               (*type == "NULL" && reader.takeWord("true"))) {
        size = 1;
    }
    if (!size || !reader.take('}')) return std::nullopt;
    return size;
}

}  // namespace

std::optional<PlainPart> plainPartFromJsonText(std::string_view text, std::span<const std::string> wanted) {
    PlainReader reader(text);
    if (!reader.take('{')) return std::nullopt;
    PlainPart part;
    // Few: a row's attributes are some twenty.
    std::vector<std::string_view> names;
    if (!reader.take('}')) {
        do {
            const std::optional<std::string_view> name = reader.quoted();
            if (!name || !reader.take(':') || !reader.take('{')) return std::nullopt;
            // The size of a name that comes twice is the last one's alone: the whole reader counts it.
            if (std::ranges::find(names, *name) != names.end()) return std::nullopt;
            names.push_back(*name);
            if (std::ranges::find(wanted, *name) != wanted.end()) {
                std::optional<AttributeValue> value = plainValue(reader);
                if (!value) return std::nullopt;
                part.size += name->size() + value->size();
                part.item.emplace(std::string(*name), std::move(*value));
            } else {
                const std::optional<size_t> size = plainValueSize(reader);
                if (!size) return std::nullopt;
                part.size += name->size() + *size;
            }
        } while (reader.take(','));
        if (!reader.take('}')) return std::nullopt;
    }
    if (!reader.atEnd()) return std::nullopt;
    return part;
}

std::optional<Item> plainItemFromJsonText(std::string_view text) {
    PlainReader reader(text);
    if (!reader.take('{')) return std::nullopt;
    Item item;
    if (!reader.take('}')) {
        do {
            const std::optional<std::string_view> name = reader.quoted();
            if (!name || !reader.take(':') || !reader.take('{')) return std::nullopt;
            std::optional<AttributeValue> value = plainValue(reader);
            if (!value) return std::nullopt;
            // The JSON library keeps the last of a name that comes twice.
            item.insert_or_assign(std::string(*name), std::move(*value));
        } while (reader.take(','));
        if (!reader.take('}')) return std::nullopt;
    }
    if (!reader.atEnd()) return std::nullopt;
    return item;
}

namespace {

// Writes the JSON text of values straight into one string. A text of plain printable ASCII without quotes or
// backslashes is written as it stands; any other is left to the JSON library, so that its escapes and its refusal of
// what is not UTF-8 are those of the built form to the byte.
class JsonWriter {
public:
    JsonWriter(std::string& out, bool replaceInvalid) : out_(out), replaceInvalid_(replaceInvalid) {}

    void item(const Item& item) {
        out_ += '{';
        bool first = true;
        for (const auto& [name, value] : item) {
            if (!std::exchange(first, false)) out_ += ',';
            text(name);
            out_ += ':';
            this->value(value);
        }
        out_ += '}';
    }

private:
    void value(const AttributeValue& value) {
        using enum AttributeValue::Type;
        out_ += "{\"";
        out_ += typeName(value.type());
        out_ += "\":";
        switch (value.type()) {
            case String:
            case Number: text(value.text()); break;
            case Binary: text(engine::cipher::toBase64(value.text())); break;
            case Bool: out_ += value.flag() ? "true" : "false"; break;
            case Null: out_ += "true"; break;
            case List: {
                out_ += '[';
                bool first = true;
                for (const AttributeValue& element : value.list()) {
                    if (!std::exchange(first, false)) out_ += ',';
                    this->value(element);
                }
                out_ += ']';
                break;
            }
            case Map: item(value.map()); break;
            case StringSet:
            case NumberSet: {
                out_ += '[';
                bool first = true;
                for (const std::string& member : value.members()) {
                    if (!std::exchange(first, false)) out_ += ',';
                    text(member);
                }
                out_ += ']';
                break;
            }
        }
        out_ += '}';
    }

    void text(std::string_view text) {
        const bool plain =
            std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
        if (!plain) {
            out_ += json(text).dump(-1, ' ', false,
                                    replaceInvalid_ ? json::error_handler_t::replace : json::error_handler_t::strict);
            return;
        }
        out_ += '"';
        out_ += text;
        out_ += '"';
    }

    std::string& out_;
    bool replaceInvalid_;
};

}  // namespace

std::string toJsonText(const Item& item, bool replaceInvalid) {
    std::string out;
    JsonWriter(out, replaceInvalid).item(item);
    return out;
}

std::string describe(const Item& item) { return toJsonText(item, true); }

}  // namespace puffmere
