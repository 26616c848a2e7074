/*
 * Loads and saves XML in the data folder, encrypted on request, and loads the bundled documents
 * from the content folder. Names in the data folder are resolved by dataPath, which gives no path
 * for a refused one; a load then ends in null, an existence check in false and a save in a warning
 * and false. Both public ways of saving meet in save, and file loads run through parseFile into
 * parseText.
 */
#include "app/core/xml_parser.h"

#include <sstream>

#include "app/core/data_encryptor.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"

namespace puffmere::XMLParser {
namespace {

namespace fs = std::filesystem;

// Names of downloads come from outside, so none may lead out of its folder.
std::optional<fs::path> dataPath(std::string_view name, std::string_view directory = {}) {
    if (directory.empty()) return engine::pathInside(engine::dataFolder(), name);
    const auto folder = engine::pathInside(engine::dataFolder(), directory);
    // The folder is resolved first and the name within it, so a name cannot climb out of its
    // folder even to somewhere else in the data folder.
    return folder ? engine::pathInside(*folder, name) : std::nullopt;
}

bool exists(const std::optional<fs::path>& path) {
    std::error_code error;
    // With the error code passed in, a failed query of the disk counts as "not there" instead of
    // throwing.
    return path && fs::exists(*path, error);
}

XmlDocument parseFile(const std::optional<fs::path>& path, bool isEncrypted) {
    auto text = path ? engine::readFile(*path) : std::nullopt;
    if (text && isEncrypted) text = DataEncryptor::Decrypt(*text);
    return text ? parseText(*text) : nullptr;
}

bool save(std::string_view xml, std::string_view fileName, std::string_view directory, bool doEncrypt) {
    const auto path = dataPath(fileName, directory);
    if (!path) {
        engine::logWarning("not saved: \"{}\" is no name in the data folder", fileName);
        return false;
    }
    return doEncrypt ? engine::replaceFile(*path, DataEncryptor::Encrypt(xml)) : engine::replaceFile(*path, xml);
}

}  // namespace

// The folder bears the encrypted form of the word on disk. SaveXMLToPath takes its folder from the
// caller, so a file that is to be found by ParseXML with FromDirectory has to be saved under this
// very name.
std::string episodeDirectoryName() { return DataEncryptor::GetEncryptedString("Episodelevels"); }

XmlDocument ParseXML(std::string_view path, FileLocation location, bool isEncrypted, bool FromDirectory) {
    if (location == FileLocation::ApplicationResource) {
        // Bundled documents get the extension added and are read as plain text, whatever
        // isEncrypted and FromDirectory say: "shop" becomes data/shop.xml. Names in the data
        // folder are used as given.
        return parseFile(engine::pathInside(engine::contentFolder() / "data", std::string(path) + ".xml"), false);
    }
    return parseFile(dataPath(path, FromDirectory ? episodeDirectoryName() : ""), isEncrypted);
}

XmlDocument parseText(std::string_view text) {
    auto document = std::make_unique<pugi::xml_document>();
    // load_buffer parses a copy, so the document does not depend on the caller's text afterwards.
    // If parsing fails, the partly built tree is dropped and the caller gets null.
    if (!document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) return nullptr;
    return document;
}

std::string toText(const pugi::xml_document& document) {
    std::ostringstream text;
    document.save(text, "  ");
    return std::move(text).str();
}

bool fileExists(std::string_view path, FileLocation location) {
    // A bundled file is taken to be there without a look at the disk, so ParseXML can still give
    // null after a true from here.
    return location == FileLocation::ApplicationResource || exists(dataPath(path));
}

bool fileExistsInDirectory(std::string_view path) { return exists(dataPath(path, episodeDirectoryName())); }

bool SaveXML(const pugi::xml_document& document, std::string_view fileName, bool doEncrypt) {
    return saveText(toText(document), fileName, doEncrypt);
}

bool SaveXMLToPath(const pugi::xml_document& document, std::string_view fileName, std::string_view DirectoryName,
                   bool doEncrypt) {
    return save(toText(document), fileName, DirectoryName, doEncrypt);
}

bool saveText(std::string_view xml, std::string_view fileName, bool doEncrypt) {
    return save(xml, fileName, {}, doEncrypt);
}

}  // namespace puffmere::XMLParser
