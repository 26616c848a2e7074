// The JSON form of cloud table rows, as the table services send and keep them: {"S": "text"}, {"N": "12"},
// {"M": {...}} and so on, built, read, and written or read as text without building it.
#pragma once

#include <span>

#include <nlohmann/json_fwd.hpp>

#include "platform/attribute_value.h"

namespace puffmere {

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
