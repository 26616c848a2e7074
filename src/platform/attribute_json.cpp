/*
 * Turns attributes into JSON and back, in a form where each value is an object whose single key
 * names its type, such as {"N":"12"}. One route builds a tree with the JSON library and covers
 * every type handled here, nested ones through recursion. The other works on the text itself: a
 * reader for flat items of simple types and a writer for whole items. The plain readers answer
 * nothing for any text outside their narrow form, which may still be valid JSON that itemFromJson
 * accepts. Both routes have to agree on the form, so a change to one needs the same change in the
 * other.
 */
#include "platform/attribute_json.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/storage/cipher.h"
#include "platform/decimal_numbers.h"

namespace puffmere {

using nlohmann::json;

// The type's name becomes the key, and valueFromJson can read the result back only while typeName
// gives the keys it tests for.
json toJson(const AttributeValue& value) {
    using enum AttributeValue::Type;
    const std::string name(typeName(value.type()));
    switch (value.type()) {
        case String:
        // A number goes out as text, so no digits are lost to a floating-point value. The inner
        // braces pair a string with a value, which the JSON library takes as an object of one key.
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
            // Sets and lists are both arrays in JSON; only the type's name tells them apart when
            // they are read.
            json members = json::array();
            for (const std::string& member : value.members()) members.push_back(member);
            return {{name, std::move(members)}};
        }
    }
    // Only a type outside the cases above gets here, and it comes out as JSON null.
    return {};
}

json toJson(const Item& item) {
    // Starting from an object makes an empty item {} and not null.
    json object = json::object();
    for (const auto& [name, value] : item) object[name] = toJson(value);
    return object;
}

// Where a reason is given it goes to `why`, which may be null and is left alone on success. A
// known type with the wrong kind of content, such as {"N":5}, matches no branch and ends at the
// last refusal.
std::optional<AttributeValue> valueFromJson(const json& value, std::string* why) {
    const auto fail = [why](std::string reason) -> std::optional<AttributeValue> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Refuses {} as well as {"S":"a","N":"1"}, and so guarantees that begin() below has an entry.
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
            // The inner call has already written its reason, so it is passed up untouched. One bad
            // element refuses the whole list.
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
        // Unlike a set, an empty list or map is accepted.
        if (content.empty()) return fail("a set may not be empty");
        std::vector<std::string> members;
        for (const json& member : content) {
            if (!member.is_string()) return fail("a set holds texts");
            members.push_back(member.get<std::string>());
        }
        std::optional<AttributeValue> set = type == "SS" ? AttributeValue::stringSet({members.begin(), members.end()})
                                                         : AttributeValue::numberSet(members);
        if (!set) return fail("a number set holds a text that is not a number");
        // Building the set drops repeats, so a smaller count gives them away: ["a","a"] has two
        // members here but one in the set.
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
        // Names cannot collide here, since a JSON object already holds each key once.
        item.emplace(name, std::move(*parsed));
    }
    return item;
}

namespace {

// A reader of the plain form over one text: each step takes what it expects after any blanks, or fails.
class PlainReader {
public:
    // The text is not copied, and what quoted returns points into it, so it must outlive both.
    explicit PlainReader(std::string_view text) : text_(text) {}

    // A miss moves past blanks only, so another character can be tried at the same place.
    bool take(char wanted) {
        skipBlanks();
        if (at_ >= text_.size() || text_[at_] != wanted) return false;
        ++at_;
        return true;
    }
    // What follows the word is not looked at: in "truex" the word is taken, and the caller's wait
    // for a closing brace then fails.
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
        // The length is taken before the step over the closing quote. For "ab" at the start of the
        // text, from is 1 and at_ is 3, which gives two characters and leaves at_ at 4.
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

// Expects the value's opening brace to be taken already, and takes the closing one itself. Binary,
// lists, maps and sets match no branch, so `value` stays empty and the text is declined.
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
        // The size comes from the normalised digits, not from the text as written. A normalised
        // text of 4 characters counts (4 + 1) / 2 + 1 = 3, one of 5 counts 4.
        if (const std::optional<std::string> number = content ? decimal::normalise(*content) : std::nullopt)
            size = (number->size() + 1) / 2 + 1;
    } else if ((*type == "BOOL" && (reader.takeWord("true") || reader.takeWord("false"))) ||
               (*type == "NULL" && reader.takeWord("true"))) {
        size = 1;
    }
    if (!size || !reader.take('}')) return std::nullopt;
    return size;
}

// Walks the attributes of an object in the plain form, handing each one's name to `attribute` with the reader at
// its value; false when the text is not an object of that form, or `attribute` finds its value is not.
template <class Attribute>
bool readPlainObject(std::string_view text, Attribute attribute) {
    PlainReader reader(text);
    if (!reader.take('{')) return false;
    // The empty object is settled first, because the loop demands a name each time round; that
    // also refuses a comma before the closing brace.
    if (!reader.take('}')) {
        do {
            const std::optional<std::string_view> name = reader.quoted();
            if (!name || !reader.take(':') || !reader.take('{') || !attribute(*name, reader)) return false;
        } while (reader.take(','));
        if (!reader.take('}')) return false;
    }
    return reader.atEnd();
}

}  // namespace

// Builds only the wanted attributes but adds up the size of all, names included. With "id" wanted,
// {"id":{"S":"ab"},"ok":{"BOOL":true}} gives an item of id alone and a size of (2 + 2) + (2 + 1) =
// 7.
std::optional<PlainPart> plainPartFromJsonText(std::string_view text, std::span<const std::string> wanted) {
    PlainPart part;
    // Few: a row's attributes are some twenty.
    std::vector<std::string_view> names;
    const bool read = readPlainObject(text, [&](std::string_view name, PlainReader& reader) {
        // The size of a name that comes twice is the last one's alone: the whole reader counts it.
        if (std::ranges::find(names, name) != names.end()) return false;
        names.push_back(name);
        if (std::ranges::find(wanted, name) != wanted.end()) {
            std::optional<AttributeValue> value = plainValue(reader);
            if (!value) return false;
            part.size += name.size() + value->size();
            part.item.emplace(std::string(name), std::move(*value));
        } else {
            const std::optional<size_t> size = plainValueSize(reader);
            if (!size) return false;
            part.size += name.size() + *size;
        }
        return true;
    });
    if (!read) return std::nullopt;
    return part;
}

std::optional<Item> plainItemFromJsonText(std::string_view text) {
    Item item;
    const bool read = readPlainObject(text, [&](std::string_view name, PlainReader& reader) {
        std::optional<AttributeValue> value = plainValue(reader);
        if (!value) return false;
        // The JSON library keeps the last of a name that comes twice.
        item.insert_or_assign(std::string(name), std::move(*value));
        return true;
    });
    if (!read) return std::nullopt;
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
            // The exchange yields true just once, so a comma goes before every entry but the
            // first.
            if (!std::exchange(first, false)) out_ += ',';
            text(name);
            out_ += ':';
            this->value(value);
        }
        out_ += '}';
    }

private:
    // Mirrors toJson case by case.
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
        // Bytes from 0x80 up fail this test whether char is signed or not: they are negative in
        // one case and above 0x7f in the other.
        const bool plain =
            std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
        if (!plain) {
            // Strict handling throws on text that is not UTF-8, replacement puts U+FFFD in its
            // place. The -1 keeps the output on one line, and false leaves valid non-ASCII
            // characters unescaped.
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

// Without replaceInvalid, a text that is not UTF-8 makes this throw, and the partly written string
// is dropped with it.
std::string toJsonText(const Item& item, bool replaceInvalid) {
    std::string out;
    JsonWriter(out, replaceInvalid).item(item);
    return out;
}

// Broken UTF-8 is replaced here instead of throwing, so the result may not read back as the same
// item.
std::string describe(const Item& item) { return toJsonText(item, true); }

}  // namespace puffmere
