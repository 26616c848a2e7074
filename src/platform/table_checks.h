// What the table service refuses of a request, as the embedded tables hold it to a table's schema: keys of the wrong
// type or empty, items too large or missing their keys, unknown indexes, expressions that do not parse or leave a
// name or value unused, conditions that the stored row fails. Each check throws a Refusal with the service's message.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/table_expression.h"

namespace puffmere::table_checks {

// A request that the service refuses, with its message.
struct Refusal {
    CloudFault fault;
    std::string message;
};

[[noreturn]] void refuse(std::string message, CloudFault fault = CloudFault::Validation);

// The table's own keys, the hash key first.
std::vector<KeyAttribute> keyAttributes(const TableSchema& schema);
std::vector<std::string> keyNames(const TableSchema& schema);
// The attributes of the item that the keys name, as far as it has them.
Item keyOf(const std::vector<KeyAttribute>& attributes, const Item& item);
// The bytes that the service counts an item's size in.
size_t itemSize(const Item& item);

// A key names the table's keys and nothing else, each of its type and not empty.
void checkKey(const TableSchema& schema, const Item& key);
// An item holds the table's keys, and the indexes' keys where it has them, each of its type and not empty, and is
// no larger than the service takes.
void checkItem(const TableSchema& schema, const Item& item);
// Refused when the service knows no such table.
TableSchema requireSchema(std::optional<TableSchema> schema);
// None for a request of the table itself; refused when the table has no index of that name.
const IndexSchema* findIndex(const TableSchema& schema, const std::optional<std::string>& name);

// An expression as parsed, or refused with the parser's message.
template <class Parsed>
Parsed parsed(std::variant<Parsed, expression::Error> result) {
    if (auto* error = std::get_if<expression::Error>(&result)) refuse(*error);
    return std::move(std::get<Parsed>(result));
}
std::optional<expression::Condition> parseCondition(const std::optional<std::string>& text,
                                                    expression::Context& context);
std::optional<std::vector<expression::Path>> parseProjection(const std::optional<std::string>& text,
                                                             expression::Context& context);
// Refused when the request gave a name or value that none of its expressions used.
void checkAllUsed(const expression::Context& context);
// Refused as a failed condition when the row as it stands (none: an empty one) does not hold it.
void checkCondition(const std::optional<expression::Condition>& condition, const std::optional<Item>& row);

}  // namespace puffmere::table_checks
