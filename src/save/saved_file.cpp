#include "save/saved_file.h"

#include <stdexcept>

#include "app/core/xml_parser.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"

namespace puffmere {

SavedFile::SavedFile(std::string name, std::string seedResource)
    : name_(std::move(name)), seedResource_(std::move(seedResource)) {}

SavedFile::Contents SavedFile::load() {
    if (!XMLParser::fileExists(name_, FileLocation::PersistantResource)) return {seed(), Found::Missing};
    if (XmlDocument document = XMLParser::ParseXML(name_, FileLocation::PersistantResource, true)) {
        return {std::move(document), Found::Intact};
    }
    mayReplace_ = engine::setFileAside(engine::dataFolder() / name_);
    return {seed(), Found::Damaged};
}

XmlDocument SavedFile::seed() const { return loadSeed(seedResource_); }

bool SavedFile::save(std::string_view xml) const {
    if (mayReplace_) return XMLParser::saveText(xml, name_, true);
    engine::logWarning("{} is not saved, since that would destroy the file that could not be read", name_);
    return false;
}

bool SavedFile::save(const pugi::xml_document& document) const { return save(XMLParser::toText(document)); }

XmlDocument loadSeed(const std::string& resource) {
    XmlDocument document = XMLParser::ParseXML(resource, FileLocation::ApplicationResource);
    if (!document) throw std::runtime_error("data/" + resource + ".xml is missing or malformed");
    return document;
}

}  // namespace puffmere
