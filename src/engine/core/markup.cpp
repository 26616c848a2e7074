/*
 * Turns XML text into a tree of Markup that owns its strings, and attribute texts into typed
 * values. Loading reads a file and hands its text to parse, which converts the document's elements
 * recursively and gives each its line for later complaints. Lookups mark attributes as read, and
 * complainOfUnread later reports those left unmarked, so it belongs after all reading is done.
 */
#include "engine/core/markup.h"

#include <algorithm>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/run_state.h"
#include "engine/core/text.h"
#include "engine/storage/xml_text.h"

namespace engine {
namespace {

template <class T, class... Base>
bool readNumber(std::string_view text, T& value, Base... base) {
    const std::optional<T> parsed = parseNumber<T>(text, base...);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

// Parses into a list of its own, so one bad word fails the whole and leaves the value as it was. A
// text that is empty or only spaces gives an empty list and succeeds; callers that need numbers
// check the count.
template <class T>
bool parseList(std::string_view text, std::vector<T>& value) {
    constexpr std::string_view spaces = " \t\r\n";
    std::vector<T> items;
    for (size_t at = text.find_first_not_of(spaces); at != text.npos;) {
        // After the last word this is npos: substr then cuts at the text's end, and the next
        // search gives npos too, which ends the loop.
        const size_t end = text.find_first_of(spaces, at);
        if (!parseValue(text.substr(at, end - at), items.emplace_back())) return false;
        at = text.find_first_not_of(spaces, end);
    }
    value = std::move(items);
    return true;
}

// Finds line numbers from byte offsets. It keeps only a view of the name, which must outlive it.
class Source {
public:
    Source(std::string_view text, std::string_view name) : name_(name) {
        for (size_t at = text.find('\n'); at != text.npos; at = text.find('\n', at + 1))
            lineEnds_.push_back(static_cast<std::ptrdiff_t>(at));
    }

    std::string origin(std::ptrdiff_t offset) const {
        return fmt::format("{}:{}", name_, std::ranges::lower_bound(lineEnds_, offset) - lineEnds_.begin() + 1);
    }

    Markup convert(pugi::xml_node node) const {
        // The text is that of the first text node alone; what follows a child element is not
        // joined to it.
        Markup markup{.tag = node.name(), .text = node.child_value(), .origin = origin(node.offset_debug())};
        for (const auto attribute : node.attributes())
            markup.attributes.push_back({attribute.name(), attribute.value()});
        for (const auto child : node.children())
            if (child.type() == pugi::node_element) markup.children.push_back(convert(child));
        return markup;
    }

private:
    std::string_view name_;
    std::vector<std::ptrdiff_t> lineEnds_;
};

}  // namespace

bool parseValue(std::string_view text, bool& value) {
    if (text != "true" && text != "false") return false;
    value = text == "true";
    return true;
}

bool parseValue(std::string_view text, int& value) { return readNumber(text, value); }
bool parseValue(std::string_view text, float& value) { return readNumber(text, value); }
bool parseValue(std::string_view text, std::vector<int>& value) { return parseList(text, value); }
bool parseValue(std::string_view text, std::vector<float>& value) { return parseList(text, value); }
bool parseValue(std::string_view text, std::vector<std::string>& value) { return parseList(text, value); }

bool parseValue(std::string_view text, std::string& value) {
    value = text;
    return true;
}

bool parseValue(std::string_view text, Vec2& value) {
    std::vector<float> n;
    if (!parseList(text, n) || n.empty() || n.size() > 2) return false;
    // With a single number front and back are the same one, so "2" gives (2, 2).
    value = {n.front(), n.back()};
    return true;
}

bool parseValue(std::string_view text, Vec3& value) {
    std::vector<float> n;
    if (!parseList(text, n) || n.size() < 2 || n.size() > 3) return false;
    value = {n[0], n[1], n.size() == 3 ? n[2] : 0};
    return true;
}

bool parseValue(std::string_view text, Vec4& value) {
    std::vector<float> n;
    if (!parseList(text, n) || (n.size() != 1 && n.size() != 4)) return false;
    value = n.size() == 1 ? Vec4(n[0]) : Vec4(n[0], n[1], n[2], n[3]);
    return true;
}

bool parseValue(std::string_view text, Rgba& value) {
    std::uint32_t bits = 0;
    // The lengths count the '#'. At most eight digits get through, which fit the 32 bits.
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return false;
    if (!readNumber(text.substr(1), bits, 16)) return false;
    // With nine characters the lowest byte is alpha: "#ff800080" gives the colour ff8000 and alpha
    // 128 / 255, about 0.5.
    value = text.size() == 7 ? Rgba::hex(bits) : Rgba::hex(bits >> 8, float(bits & 255) / 255);
    return true;
}

std::optional<Markup> Markup::parse(std::string_view xml, std::string_view fileName) {
    const Source source(xml, fileName);
    pugi::xml_document document;
    if (const XmlRead result = loadXml(document, xml); !result) {
        reportError("{}: {}", source.origin(result.offset), result.error);
        return std::nullopt;
    }
    return source.convert(document.document_element());
}

std::optional<Markup> Markup::load(const std::filesystem::path& file) {
    const std::string name = file.lexically_proximate(contentFolder()).string();
    std::ifstream stream(file);
    if (!stream) {
        reportError("{}: no such file", name);
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file inserts nothing, which fails only this stream; parse then gets an empty text.
    text << stream.rdbuf();
    return parse(text.view(), name);
}

const std::string* Markup::find(std::string_view name) const {
    const auto found = std::ranges::find(attributes, name, &Attribute::name);
    if (found == attributes.end()) return nullptr;
    // Marked before the value is parsed, and by has as well, so a malformed value is not reported
    // again as unknown.
    found->wasRead = true;
    return &found->value;
}

namespace {

int runsBegun = 0;
// Counting up outdates every kept Reading at once without visiting it, since each compares the
// number it was kept under with this one.
const StartsOver readingsStartOver{[] { ++runsBegun; }};

}  // namespace

int Reading::currentRun() { return runsBegun; }

void Markup::set(std::string_view name, std::string value) {
    // Assigning to a Reading empties it, so nothing made from the old attributes is used again.
    reading = Reading();
    std::erase_if(attributes, [&](const Attribute& attribute) { return attribute.name == name; });
    attributes.push_back({std::string(name), std::move(value)});
}

void Markup::complain(std::string_view message) const { reportError("{}: <{}>: {}", origin, tag, message); }

void Markup::complainOfValue(std::string_view name, std::string_view value) const {
    complain(fmt::format("{} cannot be \"{}\"", name, value));
}

void Markup::complainOfUnread() const {
    // The exchange marks the attribute while testing it, which keeps a second call silent.
    for (const Attribute& attribute : attributes)
        if (!std::exchange(attribute.wasRead, true)) complain("unknown attribute " + attribute.name);
    for (const Markup& child : children) child.complainOfUnread();
}

}  // namespace engine
