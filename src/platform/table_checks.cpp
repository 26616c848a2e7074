/*
 * Holds keys, items and conditions against a table's schema and stops at the first breach. Each
 * check ends in refuse(), which throws a Refusal with a fault and a message, so a check that
 * returns has passed and nothing after a refusal runs. Keys given alone and whole items share
 * checkKeyValue(), and both take their list of key attributes from keyAttributes().
 */
#include "platform/table_checks.h"

#include <fmt/format.h>

namespace puffmere::table_checks {
namespace {

namespace ex = expression;
using Type = AttributeValue::Type;

// 409,600 bytes; an item of exactly this size still passes, as the test is for more.
constexpr size_t largestItem = 400 * 1024;

std::string typeText(Type type) { return std::string(typeName(type)); }

// The type goes first, so the text is looked at only in a value of the key's own type. A key may
// not be empty, in the table or in an index.
void checkKeyValue(const KeyAttribute& key, const AttributeValue& value, bool ofIndex) {
    if (value.type() != key.type)
        refuse(fmt::format(
            "One or more parameter values were invalid: Type mismatch for {} key {} expected: {} actual: {}",
            ofIndex ? "Index" : "", key.name, typeText(key.type), typeText(value.type())));
    if (value.text().empty())
        refuse(
            fmt::format("One or more parameter values are not valid. The AttributeValue for a key attribute cannot "
                        "contain an empty {} value. Key: {}",
                        key.type == Type::Binary ? "binary" : "string", key.name));
}

}  // namespace

void refuse(std::string message, CloudFault fault) { throw Refusal{fault, std::move(message)}; }

// The hash key comes first and the range key, if the schema has one, second: one or two entries.
std::vector<KeyAttribute> keyAttributes(const TableSchema& schema) {
    std::vector<KeyAttribute> keys{schema.hash};
    if (schema.range) keys.push_back(*schema.range);
    return keys;
}

std::vector<std::string> keyNames(const TableSchema& schema) {
    std::vector<std::string> names;
    for (const KeyAttribute& key : keyAttributes(schema)) names.push_back(key.name);
    return names;
}

// An attribute that the item lacks is left out without complaint, so the result can hold fewer
// entries than were asked for.
Item keyOf(const std::vector<KeyAttribute>& attributes, const Item& item) {
    Item key;
    for (const KeyAttribute& attribute : attributes) {
        const auto found = item.find(attribute.name);
        if (found != item.end()) key.emplace(attribute.name, found->second);
    }
    return key;
}

// Names count as well as values: an attribute "id" whose value has size 5 adds 7.
size_t itemSize(const Item& item) {
    size_t size = 0;
    for (const auto& [name, value] : item) size += name.size() + value.size();
    return size;
}

void checkKey(const TableSchema& schema, const Item& key) {
    const auto attributes = keyAttributes(schema);
    // Equal counts, with each attribute then found by name, leave no room for an extra one.
    if (key.size() != attributes.size()) refuse("The provided key element does not match the schema");
    for (const KeyAttribute& attribute : attributes) {
        const auto found = key.find(attribute.name);
        // A wrong type is refused here with the schema message, so for a key given alone
        // checkKeyValue() is left with only the empty value to catch.
        if (found == key.end() || found->second.type() != attribute.type)
            refuse("The provided key element does not match the schema");
        checkKeyValue(attribute, found->second, false);
    }
}

void checkItem(const TableSchema& schema, const Item& item) {
    for (const KeyAttribute& attribute : keyAttributes(schema)) {
        const auto found = item.find(attribute.name);
        if (found == item.end())
            refuse("One or more parameter values were invalid: Missing the key " + attribute.name + " in the item");
        checkKeyValue(attribute, found->second, false);
    }
    for (const IndexSchema& index : schema.indexes) {
        // An index without a range key puts a null in the list, which is skipped. Unlike the
        // table's own keys, an index's may be missing from the item; they are checked only when
        // present.
        for (const KeyAttribute* attribute : {&index.hash, index.range ? &*index.range : nullptr}) {
            if (!attribute) continue;
            const auto found = item.find(attribute->name);
            if (found != item.end()) checkKeyValue(*attribute, found->second, true);
        }
    }
    if (itemSize(item) > largestItem) refuse("Item size has exceeded the maximum allowed size");
}

TableSchema requireSchema(std::optional<TableSchema> schema) {
    if (!schema) refuse("Requested resource not found", CloudFault::NoTable);
    return std::move(*schema);
}

const IndexSchema* findIndex(const TableSchema& schema, const std::optional<std::string>& name) {
    // No name means no index was asked for, which is no error; an unknown name is refused, so null
    // never stands for one.
    if (!name) return nullptr;
    for (const IndexSchema& index : schema.indexes)
        if (index.name == *name) return &index;
    // Throws, so the function needs no return after it.
    refuse("The table does not have the specified index: " + *name);
}

std::optional<ex::Condition> parseCondition(const std::optional<std::string>& text, ex::Context& context) {
    if (!text) return std::nullopt;
    return parsed(ex::parseCondition(*text, context));
}

std::optional<std::vector<ex::Path>> parseProjection(const std::optional<std::string>& text, ex::Context& context) {
    if (!text) return std::nullopt;
    return parsed(ex::parseProjection(*text, context));
}

void checkAllUsed(const ex::Context& context) {
    if (auto unused = context.unused()) refuse(*unused);
}

void checkCondition(const std::optional<ex::Condition>& condition, const std::optional<Item>& row) {
    // A missing row is tested as an empty item, so a condition can hold or fail on a row that does
    // not exist. Without a condition everything passes.
    if (condition && !ex::holds(*condition, row.value_or(Item{})))
        refuse("The conditional request failed", CloudFault::ConditionFailed);
}

}  // namespace puffmere::table_checks
