/*
 * Builds each value as one alternative of a variant and reads it back by asking which alternative
 * is held. Decimal texts go through decimal::normalise on the way in, so the defaulted equality
 * and integer() work on the stored text alone. The const readers answer a value of another type
 * with an empty default, while the non-const ones throw. size() switches on type() and calls
 * itself for nested lists and maps.
 */
#include "platform/attribute_value.h"

#include <charconv>
#include <utility>

#include "platform/decimal_numbers.h"

namespace puffmere {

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
        // Normalised before it goes in, so two spellings with the same normal form become one
        // member. One bad text gives up the whole set; an empty vector gives an empty number set.
        auto number = decimal::normalise(text);
        if (!number) return std::nullopt;
        set.members.insert(std::move(*number));
    }
    AttributeValue value;
    value.value_ = std::move(set);
    return value;
}

AttributeValue::Type AttributeValue::type() const {
    // The indexes follow the order of the alternatives in value_, not that of the Type enum, so
    // moving an alternative means changing these cases too. Both kinds of set share the last one
    // and differ by its flag.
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
    // "1.5" reads as 1 with `stop` at the point, which the second test refuses; a number beyond 64
    // bits sets the error.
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

// These throw std::bad_variant_access for another type. A non-const value picks them even for
// plain reading, so its type has to be known first.
AttributeValue::List& AttributeValue::list() { return std::get<List>(value_); }
Item& AttributeValue::map() { return std::get<Item>(value_); }
std::set<std::string>& AttributeValue::members() { return std::get<Set>(value_).members; }

size_t AttributeValue::size() const {
    switch (type()) {
        case Type::String:
        case Type::Binary: return text().size();
        // Two characters to a byte, rounded up, and one more: "12" gives 3 / 2 + 1 = 2, "12345"
        // gives 6 / 2 + 1 = 4.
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
            // A map of "a" to the number 12 counts 3 + (1 + 2 + 1) = 7.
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

}  // namespace puffmere
