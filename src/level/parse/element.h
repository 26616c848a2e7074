// An element of a level document, with the forms that its text can take. Whatever does not fit throws LevelError.
#pragma once

#include <cstddef>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "prelude/parse.h"

namespace puffmere::parse {

class Element {
public:
    Element(pugi::xml_node node, std::string path) : node_(node), path_(std::move(path)) {}

    // False for an element that the document lacks. Reading the value of such an element is an error.
    explicit operator bool() const { return !node_.empty(); }

    // The first child of that name.
    Element operator[](std::string_view name) const;
    std::vector<Element> children(const char* name) const;
    std::vector<Element> descendants(std::string_view name) const;

    std::string text() const;
    bool hasText() const { return *this && !text().empty(); }
    int integer() const { return integerFrom(text()); }
    int integerOr(int absent) const { return *this ? integer() : absent; }
    bool boolean() const { return booleanFrom(text()); }

    // For the values that fall back to a default instead of failing.
    std::optional<int> integerIfAny() const { return *this ? parseInt(text()) : std::nullopt; }

    // Comma lists, which must have at least `needed` items.
    std::vector<std::string> items(std::size_t needed = 0) const;
    std::vector<int> integers(std::size_t needed = 0) const;
    std::vector<bool> booleans(std::size_t needed = 0) const;
    std::vector<float> decimals() const;

    // Converts a part of this element's text.
    int integerFrom(std::string_view item) const;

    [[noreturn]] void fail(std::string_view problem) const;

private:
    bool booleanFrom(std::string_view item) const;
    Element numbered(pugi::xml_node node, std::size_t position) const;
    std::string pathOf(std::string_view child) const;

    pugi::xml_node node_;
    std::string path_;  // empty for the root
};

}  // namespace puffmere::parse
