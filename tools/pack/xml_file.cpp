/*
 * Reads an XML file and remembers where its lines start, so that an offset from the parser becomes
 * a place such as "a.xml:2" in messages.
 */
#include "pack/xml_file.h"

#include <algorithm>
#include <sstream>

#include "pack/text.h"

namespace pack {

XmlFile::XmlFile(fs::path path) : path_(std::move(path)) {
    // The line starts must be known before parsing, as a parse error already needs its place.
    const std::string text = readFile(path_);
    for (size_t end = text.find('\n'); end != text.npos; end = text.find('\n', end + 1)) {
        lineStarts_.push_back(static_cast<ptrdiff_t>(end) + 1);
    }
    const auto result = document_.load_buffer(text.data(), text.size());
    if (!result) fail("{}: {}", placeAt(result.offset), result.description());
}

std::string XmlFile::placeAt(ptrdiff_t offset) const {
    return fmt::format("{}:{}", path_.string(), std::ranges::upper_bound(lineStarts_, offset) - lineStarts_.begin());
}

std::string toString(const pugi::xml_document& document, unsigned format) {
    std::ostringstream text;
    document.save(text, "  ", format);
    return std::move(text).str();
}

}  // namespace pack
