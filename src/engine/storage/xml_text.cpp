/*
 * Parses text into a pugixml document and prints a document back as text, refusing either way what
 * is too long or nested too deep. Both directions measure nesting with xmlDepth; length is checked
 * before parsing on the way in, and after printing on the way out.
 */
#include "engine/storage/xml_text.h"

#include <fmt/format.h>

#include <sstream>

namespace engine {

XmlRead loadXml(pugi::xml_document& document, std::string_view text, XmlBounds bounds, unsigned options) {
    document.reset();
    if (text.size() > bounds.bytes)
        return {fmt::format("{} bytes, more than the {} allowed", text.size(), bounds.bytes), bounds.bytes};
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        // pugixml keeps what it read before the fault.
        document.reset();
        return {result.description(), std::size_t(result.offset)};
    }
    if (xmlDepth(document) > bounds.depth) {
        document.reset();
        return {fmt::format("nested more than {} deep", bounds.depth), 0};
    }
    return {};
}

// A walk without recursion, so that no depth can exhaust the stack.
int xmlDepth(const pugi::xml_node& node) {
    // Text nodes count as a level too: an element that holds nothing but text gives 2.
    int depth = 0;
    int deepest = 0;
    pugi::xml_node at = node.first_child();
    if (!at) return 0;
    depth = 1;
    while (at) {
        deepest = std::max(deepest, depth);
        if (at.first_child()) {
            at = at.first_child();
            ++depth;
            continue;
        }
        // Climbs from a last child to the nearest ancestor with a next sibling. Stopping at `node`
        // keeps the walk out of the siblings of the node it began with.
        while (at && !at.next_sibling() && at != node) {
            at = at.parent();
            --depth;
        }
        if (!at || at == node) break;
        at = at.next_sibling();
    }
    return deepest;
}

std::optional<std::string> xmlText(const pugi::xml_document& document, XmlBounds bounds, const char* indent,
                                   unsigned flags) {
    // Depth is checked before printing, since the indentation grows with it.
    if (xmlDepth(document) > bounds.depth) return std::nullopt;
    std::ostringstream text;
    document.save(text, indent, flags, pugi::encoding_utf8);
    if (text.view().size() > bounds.bytes) return std::nullopt;
    return std::move(text).str();
}

}  // namespace engine
