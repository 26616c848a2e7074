#include "core/xml_parser.h"

#include "core/data_encryptor.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "engine/storage/xml_text.h"

namespace puffmere::XMLParser {
namespace {

namespace fs = std::filesystem;

// Names of downloads come from outside, so none may lead out of its folder.
std::optional<fs::path> dataPath(std::string_view name, std::string_view directory = {}) {
    if (directory.empty()) return engine::pathInside(engine::dataFolder(), name);
    const auto folder = engine::pathInside(engine::dataFolder(), directory);
    return folder ? engine::pathInside(*folder, name) : std::nullopt;
}

// As saved, also before the writer has put it on the disk.
bool exists(const std::optional<fs::path>& path) { return path && engine::fileExists(*path); }

// Enciphered text is a third longer than the plain, and padded: a file of more than twice the bound cannot hold a
// document within it, and is not even read. One saved since, which the disk does not have yet, is read as saved.
bool tooLarge(const fs::path& path) {
    if (engine::notOnTheDiskYet(path)) return false;
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return !error && size > 2 * engine::xmlBounds.bytes;
}

XmlDocument parseFile(const std::optional<fs::path>& path, bool isEncrypted) {
    if (path && tooLarge(*path)) {
        engine::logWarning("{} is too large to be a document of the game, and is not read", path->filename().string());
        return nullptr;
    }
    auto text = path ? engine::readFile(*path) : std::nullopt;
    if (text && isEncrypted) text = DataEncryptor::Decrypt(*text);
    return text ? parseText(*text) : nullptr;
}

bool save(const std::optional<std::string>& xml, std::string_view fileName, std::string_view directory,
          bool doEncrypt) {
    if (!xml) {
        engine::logWarning("not saved: \"{}\" would be larger or deeper than a document may be", fileName);
        return false;
    }
    const auto path = dataPath(fileName, directory);
    if (!path) {
        engine::logWarning("not saved: \"{}\" is no name in the data folder", fileName);
        return false;
    }
    return doEncrypt ? engine::replaceFile(*path, DataEncryptor::Encrypt(*xml)) : engine::replaceFile(*path, *xml);
}

}  // namespace

std::string episodeDirectoryName() { return DataEncryptor::GetEncryptedString("Episodelevels"); }

XmlDocument ParseXML(std::string_view path, FileLocation location, bool isEncrypted, bool FromDirectory) {
    if (location == FileLocation::ApplicationResource) {
        return parseFile(engine::pathInside(engine::contentFolder() / "data", std::string(path) + ".xml"), false);
    }
    return parseFile(dataPath(path, FromDirectory ? episodeDirectoryName() : ""), isEncrypted);
}

XmlDocument parseText(std::string_view text) {
    auto document = std::make_unique<pugi::xml_document>();
    if (!engine::loadXml(*document, text)) return nullptr;
    return document;
}

std::optional<std::string> toText(const pugi::xml_document& document) { return engine::xmlText(document); }

bool fileExists(std::string_view path, FileLocation location) {
    return location == FileLocation::ApplicationResource || exists(dataPath(path));
}

bool fileExistsInDirectory(std::string_view path) { return exists(dataPath(path, episodeDirectoryName())); }

bool SaveXML(const pugi::xml_document& document, std::string_view fileName, bool doEncrypt) {
    return save(toText(document), fileName, {}, doEncrypt);
}

bool SaveXMLToPath(const pugi::xml_document& document, std::string_view fileName, std::string_view DirectoryName,
                   bool doEncrypt) {
    return save(toText(document), fileName, DirectoryName, doEncrypt);
}

bool saveText(std::string_view xml, std::string_view fileName, bool doEncrypt) {
    return save(xml.size() > engine::xmlBounds.bytes ? std::nullopt : std::optional<std::string>(xml), fileName, {},
                doEncrypt);
}

}  // namespace puffmere::XMLParser
