// The values of cloud table rows, in the shape that the table services keep them. A number keeps its decimal text
// (up to 38 significant digits), so nothing is lost to floating point; a row holds only the attributes it has, and an
// absent attribute differs from an empty text.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

}  // namespace puffmere
