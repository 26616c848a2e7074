/*
 * Wraps an XML node together with its path, so that text becomes strings, numbers and flags and an
 * error can name the element at fault. Looking up a child that is not there does not fail: it
 * gives an Element around an empty node that still knows its path, and the error comes once text()
 * is called on it. The list and number readers take their input from text() and report through
 * fail(), which throws LevelError.
 */
#include "level/parse/element.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/core/text.h"
#include "level/level_error.h"

namespace puffmere::parse {
namespace {

// The library's search is not recursive, so no depth of nesting exhausts the stack.
template <class Visit>
void forEachDescendant(pugi::xml_node node, Visit visit) {
    // find_node stops at the first node for which the callback returns true, so returning false
    // makes it visit them all.
    node.find_node([&](pugi::xml_node descendant) {
        visit(descendant);
        return false;
    });
}

}  // namespace

Element Element::operator[](std::string_view name) const {
    // A string_view need not end in a null character, which child() relies on, hence the copy.
    return {node_.child(std::string(name).c_str()), pathOf(name)};
}

std::vector<Element> Element::children(const char* name) const {
    std::vector<Element> found;
    // The size before the push is the position from 0, which numbered() turns into one from 1.
    for (const pugi::xml_node child : node_.children(name)) found.push_back(numbered(child, found.size()));
    return found;
}

std::vector<Element> Element::descendants(std::string_view name) const {
    std::vector<Element> found;
    forEachDescendant(node_, [&](pugi::xml_node node) {
        if (node.name() == name) found.push_back(numbered(node, found.size()));
    });
    return found;
}

std::string Element::text() const {
    if (!*this) fail("is missing");
    std::string text;
    // Element nodes have an empty value, so this joins the character data at any depth:
    // <a>1<b>2</b></a> gives "12".
    forEachDescendant(node_, [&](pugi::xml_node node) { text += node.value(); });
    return text;
}

std::vector<std::string> Element::items(std::size_t needed) const {
    std::vector<std::string> items = split(text(), ',');
    // `needed` is a minimum: with 2 needed, "4,5,6" passes and returns all three.
    if (items.size() < needed) fail(fmt::format("needs {} items but has {}", needed, items.size()));
    return items;
}

std::vector<int> Element::integers(std::size_t needed) const {
    std::vector<int> values;
    for (const std::string& item : items(needed)) values.push_back(integerFrom(item));
    return values;
}

std::vector<bool> Element::booleans(std::size_t needed) const {
    std::vector<bool> values;
    for (const std::string& item : items(needed)) values.push_back(booleanFrom(item));
    return values;
}

std::vector<float> Element::decimals() const {
    std::vector<float> values;
    for (const std::string& item : items()) {
        const std::optional<float> value = parseFloat(item);
        if (!value) fail(fmt::format("\"{}\" is not a number", item));
        values.push_back(*value);
    }
    return values;
}

int Element::integerFrom(std::string_view item) const {
    const std::optional<int> value = parseInt(item);
    if (!value) fail(fmt::format("\"{}\" is not a whole number", item));
    return *value;
}

bool Element::booleanFrom(std::string_view item) const {
    // " TRUE" counts as true, but "1" and empty text fail.
    if (engine::equalsInAnyCase(trim(item), "true")) return true;
    if (engine::equalsInAnyCase(trim(item), "false")) return false;
    fail(fmt::format("\"{}\" is neither True nor False", item));
}

void Element::fail(std::string_view problem) const { throw LevelError(fmt::format("{}: {}", path_, problem)); }

Element Element::numbered(pugi::xml_node node, std::size_t position) const {
    // The first Stick below the root becomes "Stick[1]".
    return {node, fmt::format("{}[{}]", pathOf(node.name()), position + 1)};
}

std::string Element::pathOf(std::string_view child) const {
    return path_.empty() ? std::string(child) : fmt::format("{}/{}", path_, child);
}

}  // namespace puffmere::parse
