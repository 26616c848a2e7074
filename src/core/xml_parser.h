// The one layer between XML documents and storage: the built-in resources and the player's data folder.
#pragma once

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace puffmere {

// Null when there is no document.
using XmlDocument = std::unique_ptr<pugi::xml_document>;

enum class FileLocation {
    ApplicationResource = 1,  // a path under the content's data/ folder, without its extension
    PersistantResource = 2,   // a file name in the player's data folder
};

// A changed level file that the cloud offers, in its folder "Version-" + version.
struct XmlVersionData {
    int version = 0;
    std::string xmlname;
};

namespace XMLParser {

// The sub-folder of the data folder that holds downloaded episodes.
std::string episodeDirectoryName();

// Any failure gives no document, and so does a file larger or deeper than a document may be. With FromDirectory the
// file is one of the downloaded episodes'.
XmlDocument ParseXML(std::string_view path, FileLocation location, bool isEncrypted = false,
                     bool FromDirectory = false);
XmlDocument parseText(std::string_view text);
// Nothing for a document larger or deeper than the game keeps.
std::optional<std::string> toText(const pugi::xml_document& document);

// A built-in resource is taken to exist.
bool fileExists(std::string_view path, FileLocation location);
bool fileExistsInDirectory(std::string_view path);

// These replace a file in the data folder whole. A failure, or a document larger or deeper than the game keeps, is
// logged and leaves the old file as it was.
[[nodiscard]] bool SaveXML(const pugi::xml_document& document, std::string_view fileName, bool doEncrypt);
[[nodiscard]] bool SaveXMLToPath(const pugi::xml_document& document, std::string_view fileName,
                                 std::string_view DirectoryName, bool doEncrypt);
[[nodiscard]] bool saveText(std::string_view xml, std::string_view fileName, bool doEncrypt);

// Saved files carry no check value: one that still parses is accepted.
inline bool CheckIfDataEdited(std::string_view /*fileName*/, std::string_view /*xmlString*/) { return false; }

}  // namespace XMLParser
}  // namespace puffmere
