#include "platform/table_expression.h"

#include <algorithm>

#include "platform/decimal_numbers.h"

namespace puffmere::expression {
namespace {

using Type = AttributeValue::Type;

bool isScalarKey(Type type) { return type == Type::String || type == Type::Number || type == Type::Binary; }

std::strong_ordering order(const AttributeValue& a, const AttributeValue& b) {
    if (a.is(Type::Number)) return decimal::compare(a.text(), b.text());
    return a.text() <=> b.text();
}

bool comparable(const std::optional<AttributeValue>& a, const std::optional<AttributeValue>& b) {
    return a && b && a->type() == b->type() && isScalarKey(a->type());
}

std::optional<AttributeValue> evaluate(const Operand& operand, const Item& item) {
    switch (operand.kind) {
        case Operand::Kind::Path: return resolve(item, operand.path);
        case Operand::Kind::Value: return operand.value;
        case Operand::Kind::Size: {
            const auto value = resolve(item, operand.path);
            if (!value) return std::nullopt;
            switch (value->type()) {
                case Type::String:
                case Type::Binary: return AttributeValue(static_cast<std::int64_t>(value->text().size()));
                case Type::List: return AttributeValue(static_cast<std::int64_t>(value->list().size()));
                case Type::Map: return AttributeValue(static_cast<std::int64_t>(value->map().size()));
                case Type::StringSet:
                case Type::NumberSet: return AttributeValue(static_cast<std::int64_t>(value->members().size()));
                default: return std::nullopt;
            }
        }
        default: return std::nullopt;
    }
}

bool compare(std::string_view comparator, const std::optional<AttributeValue>& a,
             const std::optional<AttributeValue>& b) {
    if (comparator == "=") return a && b && *a == *b;
    // A missing attribute differs from every value, though not from another missing one.
    if (comparator == "<>") return a != b;
    if (!comparable(a, b)) return false;
    const auto ordering = order(*a, *b);
    if (comparator == "<") return ordering < 0;
    if (comparator == "<=") return ordering <= 0;
    if (comparator == ">") return ordering > 0;
    return ordering >= 0;
}

bool contains(const AttributeValue& whole, const AttributeValue& part) {
    switch (whole.type()) {
        case Type::String:
        case Type::Binary: return part.type() == whole.type() && whole.text().find(part.text()) != std::string::npos;
        case Type::StringSet: return part.is(Type::String) && whole.members().contains(part.text());
        case Type::NumberSet: return part.is(Type::Number) && whole.members().contains(part.text());
        case Type::List: return std::ranges::find(whole.list(), part) != whole.list().end();
        default: return false;
    }
}

const std::string missingAttribute = "The provided expression refers to an attribute that does not exist in the item";
const std::string wrongType = "An operand in the update expression has an incorrect data type";

std::variant<AttributeValue, Error> evaluateUpdate(const Operand& operand, const Item& item);

// The two arguments of a function or a sum, each of the type that it takes; or what stops it.
using Arguments = std::pair<AttributeValue, AttributeValue>;
std::variant<Arguments, Error> argumentsOf(const Operand& operand, const Item& item, Type type) {
    auto first = evaluateUpdate(operand.arguments[0], item);
    auto second = evaluateUpdate(operand.arguments[1], item);
    for (auto* side : {&first, &second}) {
        if (auto* error = std::get_if<Error>(side)) return *error;
        if (!std::get<AttributeValue>(*side).is(type)) return wrongType;
    }
    return Arguments{std::get<AttributeValue>(std::move(first)), std::get<AttributeValue>(std::move(second))};
}

std::variant<AttributeValue, Error> evaluateUpdate(const Operand& operand, const Item& item) {
    switch (operand.kind) {
        case Operand::Kind::Value: return operand.value;
        case Operand::Kind::Path: {
            auto value = resolve(item, operand.path);
            if (!value) return missingAttribute;
            return *value;
        }
        case Operand::Kind::IfNotExists: {
            if (auto value = resolve(item, operand.path)) return *value;
            return evaluateUpdate(operand.arguments[0], item);
        }
        case Operand::Kind::ListAppend: {
            const auto both = argumentsOf(operand, item, Type::List);
            if (const auto* error = std::get_if<Error>(&both)) return *error;
            const auto& [first, second] = std::get<Arguments>(both);
            AttributeValue::List joined = first.list();
            std::ranges::copy(second.list(), std::back_inserter(joined));
            return AttributeValue(std::move(joined));
        }
        case Operand::Kind::Plus:
        case Operand::Kind::Minus: {
            const auto both = argumentsOf(operand, item, Type::Number);
            if (const auto* error = std::get_if<Error>(&both)) return *error;
            const auto& [a, b] = std::get<Arguments>(both);
            auto result = operand.kind == Operand::Kind::Plus ? decimal::add(a.text(), b.text())
                                                              : decimal::subtract(a.text(), b.text());
            if (!result)
                return Error(
                    "Number overflow. Attempting to store a number with magnitude larger than supported range");
            return *AttributeValue::number(*result);
        }
        default: return wrongType;
    }
}

// The place that a path names, made on the way where `create` is set and the parent is there.
AttributeValue* locate(Item& item, const Path& path, bool create) {
    auto found = item.find(path.top());
    if (found == item.end()) {
        if (!create || path.steps.size() > 1) return nullptr;
        return &item[path.top()];
    }
    AttributeValue* at = &found->second;
    for (size_t step = 1; step < path.steps.size(); ++step) {
        const bool last = step + 1 == path.steps.size();
        if (const auto* member = std::get_if<std::string>(&path.steps[step])) {
            if (!at->is(Type::Map)) return nullptr;
            auto next = at->map().find(*member);
            if (next == at->map().end()) {
                if (!create || !last) return nullptr;
                at = &at->map()[*member];
            } else {
                at = &next->second;
            }
        } else {
            const size_t index = std::get<size_t>(path.steps[step]);
            if (!at->is(Type::List)) return nullptr;
            auto& list = at->list();
            if (index >= list.size()) {
                if (!create || !last) return nullptr;
                at = &list.emplace_back();
            } else {
                at = &list[index];
            }
        }
    }
    return at;
}

void erase(Item& item, const Path& path) {
    if (path.steps.size() == 1) {
        item.erase(path.top());
        return;
    }
    Path parentPath{{path.steps.begin(), path.steps.end() - 1}};
    AttributeValue* parent = locate(item, parentPath, false);
    if (!parent) return;
    if (const auto* member = std::get_if<std::string>(&path.steps.back())) {
        if (parent->is(Type::Map)) parent->map().erase(*member);
    } else if (parent->is(Type::List)) {
        const size_t index = std::get<size_t>(path.steps.back());
        if (index < parent->list().size())
            parent->list().erase(parent->list().begin() + static_cast<std::ptrdiff_t>(index));
    }
}

}  // namespace

std::optional<AttributeValue> resolve(const Item& item, const Path& path) {
    const auto found = item.find(path.top());
    if (found == item.end()) return std::nullopt;
    const AttributeValue* at = &found->second;
    for (size_t step = 1; step < path.steps.size(); ++step) {
        if (const auto* member = std::get_if<std::string>(&path.steps[step])) {
            const auto next = at->map().find(*member);
            if (!at->is(Type::Map) || next == at->map().end()) return std::nullopt;
            at = &next->second;
        } else {
            const size_t index = std::get<size_t>(path.steps[step]);
            if (!at->is(Type::List) || index >= at->list().size()) return std::nullopt;
            at = &at->list()[index];
        }
    }
    return *at;
}

bool holds(const Condition& condition, const Item& item) {
    using Kind = Condition::Kind;
    const auto operand = [&](size_t at) { return evaluate(condition.operands[at], item); };
    switch (condition.kind) {
        case Kind::Compare: return compare(condition.comparator, operand(0), operand(1));
        case Kind::Between: {
            const auto value = operand(0), low = operand(1), high = operand(2);
            return comparable(value, low) && comparable(value, high) && order(*value, *low) >= 0 &&
                   order(*value, *high) <= 0;
        }
        case Kind::In: {
            const auto value = operand(0);
            for (size_t at = 1; at < condition.operands.size(); ++at)
                if (value && *value == operand(at)) return true;
            return false;
        }
        case Kind::And: return holds(condition.children[0], item) && holds(condition.children[1], item);
        case Kind::Or: return holds(condition.children[0], item) || holds(condition.children[1], item);
        case Kind::Not: return !holds(condition.children[0], item);
        case Kind::Exists: return operand(0).has_value();
        case Kind::NotExists: return !operand(0).has_value();
        case Kind::AttributeType: {
            const auto value = operand(0), type = operand(1);
            return value && type && type->is(Type::String) && typeName(value->type()) == type->text();
        }
        case Kind::BeginsWith: {
            const auto value = operand(0), prefix = operand(1);
            return value && prefix && value->type() == prefix->type() &&
                   (value->is(Type::String) || value->is(Type::Binary)) && value->text().starts_with(prefix->text());
        }
        case Kind::Contains: {
            const auto value = operand(0), part = operand(1);
            return value && part && contains(*value, *part);
        }
    }
    return false;
}

std::optional<Error> apply(const Update& update, Item& item, const std::vector<std::string>& keyNames) {
    const auto touchesKey = [&](const Path& path) { return std::ranges::find(keyNames, path.top()) != keyNames.end(); };
    const auto keyError = [](const Path& path) {
        return "One or more parameter values were invalid: Cannot update attribute " + path.top() +
               ". This attribute is part of the key";
    };
    const Item before = item;
    // Every value is worked out on the row as it was, before any action changes it.
    std::vector<AttributeValue> setValues;
    for (const SetAction& set : update.sets) {
        if (touchesKey(set.path)) return keyError(set.path);
        auto value = evaluateUpdate(set.value, before);
        if (auto* error = std::get_if<Error>(&value)) return "Invalid UpdateExpression: " + *error;
        setValues.push_back(std::move(std::get<AttributeValue>(value)));
    }
    // An addition or a deletion meets a value of its own type, where the row has one.
    for (const auto* actions : {&update.adds, &update.deletes}) {
        for (const auto& [path, value] : *actions) {
            if (touchesKey(path)) return keyError(path);
            const auto current = resolve(before, path);
            if (current && current->type() != value.type())
                return "An operand in the update expression has an incorrect data type";
        }
    }
    for (const Path& path : update.removes)
        if (touchesKey(path)) return keyError(path);

    constexpr const char* badPath = "The document path provided in the update expression is invalid for update";
    for (size_t at = 0; at < update.sets.size(); ++at) {
        AttributeValue* place = locate(item, update.sets[at].path, true);
        if (!place) return badPath;
        *place = std::move(setValues[at]);
    }
    for (const Path& path : update.removes) erase(item, path);
    for (const auto& [path, value] : update.adds) {
        AttributeValue* place = locate(item, path, false);
        if (!place) {
            place = locate(item, path, true);
            if (!place) return badPath;
            *place = value;
        } else if (value.is(Type::Number)) {
            auto total = decimal::add(place->text(), value.text());
            if (!total)
                return Error(
                    "Number overflow. Attempting to store a number with magnitude larger than supported range");
            *place = *AttributeValue::number(*total);
        } else {
            place->members().insert(value.members().begin(), value.members().end());
        }
    }
    for (const auto& [path, value] : update.deletes) {
        AttributeValue* place = locate(item, path, false);
        if (!place) continue;
        for (const std::string& member : value.members()) place->members().erase(member);
        if (place->members().empty()) erase(item, path);
    }
    return std::nullopt;
}

Item project(const Item& item, const std::vector<Path>& paths) {
    Item projected;
    for (const Path& path : paths) {
        const auto value = resolve(item, path);
        if (!value) continue;
        if (path.steps.size() == 1) {
            projected[path.top()] = *value;
            continue;
        }
        // Along a document path, the members and elements on the way keep only what was asked for.
        const AttributeValue* source = &item.at(path.top());
        AttributeValue* target = &projected[path.top()];
        for (size_t step = 1; step < path.steps.size(); ++step) {
            if (const auto* member = std::get_if<std::string>(&path.steps[step])) {
                if (!target->is(Type::Map)) *target = Item{};
                source = &source->map().at(*member);
                target = &target->map()[*member];
            } else {
                if (!target->is(Type::List)) *target = AttributeValue::List{};
                source = &source->list()[std::get<size_t>(path.steps[step])];
                target = &target->list().emplace_back();
            }
        }
        *target = *source;
    }
    return projected;
}

}  // namespace puffmere::expression
