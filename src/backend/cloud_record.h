// A cloud record as a table of its fields: the attribute's name, the member that holds it, and what an unset text
// becomes. The one table drives the row's encoding, its decoding and the order of its attributes, so a record and its
// row cannot drift apart.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/table_store.h"

namespace puffmere {

// A decimal field's value, and back; a text that is no number reads as 0.
AttributeValue decimalAttribute(float value);
float decimalOf(std::string_view text);

// How an unset text is stored: an empty text left out of the row, or written as it is.
enum class EmptyText { Absent, Written };

template <class Record>
struct RecordField {
    // A flag is stored as the number 1 or 0; a decimal as the shortest text that reads back as the same float.
    using Member = std::variant<int Record::*, bool Record::*, float Record::*, std::string Record::*,
                                std::optional<std::string> Record::*>;

    std::string_view name;
    Member member;
    EmptyText empty = EmptyText::Absent;
};

// The attributes in the table's order; an absent optional text, and an empty text stored as absent, are left out.
template <class Record>
std::vector<std::pair<std::string, AttributeValue>> orderedAttributes(const Record& record,
                                                                      std::span<const RecordField<Record>> fields) {
    std::vector<std::pair<std::string, AttributeValue>> attributes;
    for (const RecordField<Record>& field : fields) {
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, int>) {
                    attributes.emplace_back(field.name, AttributeValue(value));
                } else if constexpr (std::is_same_v<Value, bool>) {
                    attributes.emplace_back(field.name, AttributeValue(value ? 1 : 0));
                } else if constexpr (std::is_same_v<Value, float>) {
                    attributes.emplace_back(field.name, decimalAttribute(value));
                } else if constexpr (std::is_same_v<Value, std::string>) {
                    if (!value.empty() || field.empty == EmptyText::Written) attributes.emplace_back(field.name, value);
                } else if (value) {
                    attributes.emplace_back(field.name, *value);
                }
            },
            field.member);
    }
    return attributes;
}

template <class Record>
Item encodeRecord(const Record& record, std::span<const RecordField<Record>> fields) {
    Item item;
    for (auto& [name, value] : orderedAttributes(record, fields)) item.emplace(std::move(name), std::move(value));
    return item;
}

// Each attribute by name. What the row lacks keeps the record's own default; a text stored as a number reads as its
// decimal text, and a number stored as a text as that number. A value in a form that the field cannot take (a text
// or a fraction for a whole number, a null, a list) also keeps the default, and its name goes to `unreadable`.
template <class Record>
Record decodeRecord(const Item& item, std::span<const RecordField<Record>> fields, Record record = {},
                    std::vector<std::string>* unreadable = nullptr) {
    for (const RecordField<Record>& field : fields) {
        const auto found = item.find(field.name);
        if (found == item.end()) continue;
        const AttributeValue& value = found->second;
        const bool read = std::visit(
            [&](auto member) {
                auto& target = record.*member;
                using Value = std::remove_cvref_t<decltype(target)>;
                if constexpr (std::is_same_v<Value, int> || std::is_same_v<Value, bool>) {
                    std::optional<std::int64_t> whole;
                    if (value.is(AttributeValue::Type::String)) {
                        if (const auto number = AttributeValue::number(value.text())) whole = number->integer();
                    } else {
                        whole = value.integer();
                    }
                    if (!whole || *whole < INT32_MIN || *whole > INT32_MAX) return false;
                    if constexpr (std::is_same_v<Value, bool>)
                        target = *whole != 0;
                    else
                        target = static_cast<int>(*whole);
                } else if constexpr (std::is_same_v<Value, float>) {
                    if (!value.is(AttributeValue::Type::String) && !value.is(AttributeValue::Type::Number))
                        return false;
                    target = decimalOf(value.text());
                } else {
                    if (!value.is(AttributeValue::Type::String) && !value.is(AttributeValue::Type::Number))
                        return false;
                    target = value.text();
                }
                return true;
            },
            field.member);
        if (!read && unreadable) unreadable->emplace_back(field.name);
    }
    return record;
}

// Actions put first in the update's clause of `verb` ("SET", "REMOVE", "ADD"), which they open where there is none.
inline void addToClause(UpdateItemRequest& request, std::string_view verb, std::string_view actions) {
    const std::string clause = std::string(verb) + " ";
    const size_t at = request.update.starts_with(clause) ? 0 : request.update.find(" " + clause);
    if (at == std::string::npos)
        request.update += (request.update.empty() ? "" : " ") + clause + std::string(actions);
    else
        request.update.insert(at + (at == 0 ? 0 : 1) + clause.size(), std::string(actions) + ", ");
}

// A record's save: every field that it declares is written with its value, and one that it leaves unset is removed,
// while what other operations added to the row (counters raised with ADD) stays. A missing row is made. Every name
// goes through a placeholder, since some fields are the service's reserved words.
template <class Record>
UpdateItemRequest recordSave(std::string table, const Record& record, std::span<const RecordField<Record>> fields,
                             std::initializer_list<std::string_view> keyNames) {
    UpdateItemRequest request{std::move(table)};
    std::vector<std::pair<std::string, AttributeValue>> present = orderedAttributes(record, fields);
    std::string sets, removes;
    for (const RecordField<Record>& field : fields) {
        const std::string name(field.name);
        const auto value = std::ranges::find(present, name, &std::pair<std::string, AttributeValue>::first);
        if (std::ranges::find(keyNames, field.name) != keyNames.end()) {
            if (value != present.end()) request.key.emplace(name, value->second);
            continue;
        }
        const std::string placeholder = std::to_string(request.names.size());
        request.names.emplace("#f" + placeholder, name);
        if (value == present.end()) {
            removes += (removes.empty() ? "" : ", ") + ("#f" + placeholder);
        } else {
            sets.append(sets.empty() ? "" : ", ").append("#f" + placeholder).append(" = :f").append(placeholder);
            request.values.emplace(":f" + placeholder, value->second);
        }
    }
    request.update = (sets.empty() ? "" : "SET " + sets) +
                     (removes.empty() ? "" : (sets.empty() ? "" : " ") + ("REMOVE " + removes));
    return request;
}

}  // namespace puffmere
