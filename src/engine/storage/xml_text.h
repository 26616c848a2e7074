// The one door between XML text and documents, for whatever the game reads or writes: saved files, preferences,
// templates, level documents, downloads and the services' replies. A text that is too long or nested too deep is
// refused before it can cost memory or disk, since pretty-printing indents every level anew and a download 20,000 deep
// would be written out as a gigabyte.
#pragma once

#include <cstddef>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace engine {

struct XmlBounds {
    std::size_t bytes;
    // Elements within elements, the root counting as 1.
    int depth;
};

// Far above anything the game keeps: the saved progress of every level is a few megabytes, a template nine deep.
inline constexpr XmlBounds xmlBounds{32u << 20, 64};

struct XmlRead {
    // Empty when the document was read.
    std::string error = {};
    std::size_t offset = 0;
    explicit operator bool() const { return error.empty(); }
};

// Replaces the document with the text's. A refused text leaves it empty.
XmlRead loadXml(pugi::xml_document& document, std::string_view text, XmlBounds bounds = xmlBounds,
                unsigned options = pugi::parse_default);

// How deep the tree below the node goes: 0 for a node without children.
int xmlDepth(const pugi::xml_node& node);

// The document as text, or nothing when it is deeper or longer than the bounds.
std::optional<std::string> xmlText(const pugi::xml_document& document, XmlBounds bounds = xmlBounds,
                                   const char* indent = "  ", unsigned flags = pugi::format_default);

}  // namespace engine
