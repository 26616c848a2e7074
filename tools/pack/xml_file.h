// A parsed XML source that can say on which line an element stands.
#pragma once

#include <pugixml.hpp>

#include "pack/host.h"

namespace pack {

class XmlFile {
public:
    explicit XmlFile(fs::path path);

    pugi::xml_node root() const { return document_.document_element(); }
    std::string placeOf(pugi::xml_node node) const { return placeAt(node.offset_debug()); }

private:
    std::string placeAt(ptrdiff_t offset) const;

    fs::path path_;
    std::vector<ptrdiff_t> lineStarts_{0};
    pugi::xml_document document_;
};

std::string toString(const pugi::xml_document& document, unsigned format = pugi::format_default);

}  // namespace pack
