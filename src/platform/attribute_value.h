// The values of cloud table rows, in the shape that the table services keep them. A number keeps its decimal text
// (up to 38 significant digits), so nothing is lost to floating point; a row holds only the attributes it has, and an
// absent attribute differs from an empty text.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace puffmere {

class AttributeValue;
using Item = std::map<std::string, AttributeValue, std::less<>>;

class AttributeValue {
public:
    enum class Type { String, Number, Binary, Bool, Null, List, Map, StringSet, NumberSet };
    using List = std::vector<AttributeValue>;

    // A null value.
    AttributeValue() = default;
    AttributeValue(const char* text) : AttributeValue(std::string(text)) {}
    AttributeValue(std::string text) : value_(std::move(text)) {}
    AttributeValue(std::int64_t number);
    AttributeValue(int number) : AttributeValue(static_cast<std::int64_t>(number)) {}
    AttributeValue(bool flag) : value_(flag) {}
    AttributeValue(List list) : value_(std::move(list)) {}
    AttributeValue(Item map) : value_(std::move(map)) {}

    // Nothing when the text is not a number that the services can hold.
    static std::optional<AttributeValue> number(std::string_view decimal);
    static AttributeValue binary(std::string bytes);
    static AttributeValue stringSet(std::set<std::string> texts);
    // Nothing when one of them is not a number.
    static std::optional<AttributeValue> numberSet(const std::vector<std::string>& decimals);

    Type type() const;
    bool is(Type type) const { return this->type() == type; }

    // The text of a string, the decimal text of a number, the bytes of a binary; empty for the others.
    const std::string& text() const;
    // A number as a whole number; nothing for another type, a fraction or one out of range.
    std::optional<std::int64_t> integer() const;
    bool flag() const;
    const List& list() const;
    const Item& map() const;
    // The members of a string set, or the decimal texts of a number set.
    const std::set<std::string>& members() const;

    List& list();
    Item& map();
    std::set<std::string>& members();

    bool operator==(const AttributeValue& other) const = default;

    // The bytes that an item's size is counted in, as the services count them.
    size_t size() const;

private:
    struct Number {
        std::string text;
        bool operator==(const Number&) const = default;
    };
    struct Binary {
        std::string bytes;
        bool operator==(const Binary&) const = default;
    };
    struct Null {
        bool operator==(const Null&) const = default;
    };
    struct Set {
        bool numbers = false;
        std::set<std::string> members;
        bool operator==(const Set&) const = default;
    };

    std::variant<Null, std::string, Number, Binary, bool, List, Item, Set> value_;
};

std::string_view typeName(AttributeValue::Type type);

// Decimal arithmetic on the services' numbers. Each takes and gives normalised decimal text.
namespace decimal {
// "007.50" -> "7.5", "1e3" -> "1000"; nothing for what is not a number, has over 38 significant digits, or is
// out of the services' range.
std::optional<std::string> normalise(std::string_view text);
std::strong_ordering compare(std::string_view a, std::string_view b);
// Nothing when the result leaves the range or the precision.
std::optional<std::string> add(std::string_view a, std::string_view b);
std::optional<std::string> subtract(std::string_view a, std::string_view b);
// Bytes that sort as the numbers do.
std::string sortKey(std::string_view text);
}  // namespace decimal

// The services' JSON form: {"S": "text"}, {"N": "12"}, {"M": {...}} and so on.
nlohmann::json toJson(const AttributeValue& value);
nlohmann::json toJson(const Item& item);
// Nothing when the JSON is not a well-formed value; `why` then says what is wrong.
std::optional<AttributeValue> valueFromJson(const nlohmann::json& json, std::string* why = nullptr);
std::optional<Item> itemFromJson(const nlohmann::json& json, std::string* why = nullptr);

// The JSON form's text on one line, as it reads when built and written whole, but without building it. A text
// that is not UTF-8 fails as writing the built form does, unless `replaceInvalid` writes U+FFFD in its place.
std::string toJsonText(const Item& item, bool replaceInvalid = false);

// Reads the JSON form's text of an item whose attributes are all texts, numbers, booleans or nulls, and whose texts
// are plain printable ASCII without escapes, as toJsonText writes them, without the JSON library; nothing for any
// other text, which itemFromJson is there for. What it reads is what itemFromJson would read.
std::optional<Item> plainItemFromJsonText(std::string_view text);

// Of such a text, only the attributes named, and the size of the whole item as the services count it; nothing where
// plainItemFromJsonText gives nothing, and for a name that comes twice.
struct PlainPart {
    Item item;
    size_t size = 0;
};
std::optional<PlainPart> plainPartFromJsonText(std::string_view text, std::span<const std::string> wanted);

// For the log and the driver: the JSON form on one line.
std::string describe(const Item& item);

}  // namespace puffmere
