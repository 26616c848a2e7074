// The table service's expression language, parsed into values and evaluated on rows: conditions and filters, key
// conditions, update expressions and projections. Names (#a) and values (:v) are looked up as the expression is
// parsed; each one given must be used.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/table_store.h"

namespace puffmere::expression {

// A top-level attribute, then members (.b) and list elements ([2]).
struct Path {
    std::vector<std::variant<std::string, size_t>> steps;
    const std::string& top() const { return std::get<std::string>(steps.front()); }
    std::string text() const;
};

struct Operand {
    enum class Kind { Path, Value, Size, IfNotExists, ListAppend, Plus, Minus };
    Kind kind = Kind::Value;
    Path path = {};
    AttributeValue value = {};
    std::vector<Operand> arguments = {};
};

struct Condition {
    enum class Kind {
        Compare,
        Between,
        In,
        And,
        Or,
        Not,
        Exists,
        NotExists,
        AttributeType,
        BeginsWith,
        Contains,
    };
    Kind kind = Kind::Compare;
    std::string comparator = {};  // = <> < <= > >=
    std::vector<Operand> operands = {};
    std::vector<Condition> children = {};
};

struct SetAction {
    Path path;
    Operand value;
};
struct Update {
    std::vector<SetAction> sets;
    std::vector<Path> removes;
    std::vector<std::pair<Path, AttributeValue>> adds;
    std::vector<std::pair<Path, AttributeValue>> deletes;
};

// The parts of a key condition: the hash key's value, and what the range key must satisfy.
struct KeyCondition {
    std::string hashName;
    AttributeValue hashValue;
    std::optional<Condition> range = {};
    std::string rangeName = {};
};

// Tracks which names and values an expression of the request used. Every one given must be used by one of them.
class Context {
public:
    Context(const Names& names, const Values& values) : names_(names), values_(values) {}
    const Names& names() const { return names_; }
    const Values& values() const { return values_; }

    std::optional<std::string> name(std::string_view placeholder);
    std::optional<AttributeValue> value(std::string_view placeholder);
    // The error when a name or value was given and not used.
    std::optional<std::string> unused() const;

private:
    const Names& names_;
    const Values& values_;
    std::set<std::string, std::less<>> usedNames_, usedValues_;
};

// Each gives the parsed expression, or the service's message for why it is refused.
using Error = std::string;
std::variant<Condition, Error> parseCondition(std::string_view text, Context& context);
std::variant<Update, Error> parseUpdate(std::string_view text, Context& context);
std::variant<std::vector<Path>, Error> parseProjection(std::string_view text, Context& context);
std::variant<KeyCondition, Error> parseKeyCondition(std::string_view text, Context& context, const KeyAttribute& hash,
                                                    const std::optional<KeyAttribute>& range);

// Whether an attribute of this name must be written as a placeholder.
bool isReservedWord(std::string_view word);

// Absent is nothing.
std::optional<AttributeValue> resolve(const Item& item, const Path& path);
// Nothing when the operands cannot be evaluated as they must for a condition (a size of nothing is simply false).
bool holds(const Condition& condition, const Item& item);
// Applies the actions to the row; an error for what the service refuses (an addition to a missing attribute,
// arithmetic on a text, a change to a key attribute).
std::optional<Error> apply(const Update& update, Item& item, const std::vector<std::string>& keyNames);
Item project(const Item& item, const std::vector<Path>& paths);

}  // namespace puffmere::expression
