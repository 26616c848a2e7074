/*
 * Picks the level that a creator build plays by two settings: with GameEditor::localPath it is the
 * edited file, and for the user named in packDesigner it is the pack's document. Failing both,
 * creatorLevel gives the edited file's name without a text.
 */
#include "level/creator_levels.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "app/core/constants.h"
#include "app/core/xml_parser.h"
#include "editor/game_editor.h"
#include "level/level_pack.h"

namespace puffmere {
namespace {

constexpr std::string_view packDesigner = "Res";

std::string editedFileName() {
    constexpr std::array<std::string_view, 5> suffixes{"_SPL", "_1", "_M", "_MP", "_H"};
    // A level type outside the list adds no suffix: level 12 is Level-12_M.xml for "_M" and
    // Level-12.xml for an unlisted type.
    const bool hasSuffix = std::ranges::count(suffixes, Constants::LevelType) > 0;
    return fmt::format("Level-{}{}.xml", Constants::levelName, hasSuffix ? Constants::LevelType : "");
}

ChosenLevel fromDataFolder() {
    const std::string fileName = editedFileName();
    const XmlDocument document = XMLParser::ParseXML(fileName, FileLocation::PersistantResource);
    return {fileName, document ? std::optional(XMLParser::toText(*document)) : std::nullopt};
}

ChosenLevel fromPack() {
    const std::string name = fmt::format("Level-{}", Constants::levelName);
    // The "_1" variant wins over the plain level, whose name is the one reported if neither loads.
    if (auto alternate = LoadNormalLevel(name + "_1")) return {name + "_1.xml", std::move(alternate)};
    return {name + ".xml", LoadNormalLevel(name)};
}

}  // namespace

ChosenLevel creatorLevel() {
    if (GameEditor::localPath) return fromDataFolder();
    if (Constants::currentUser == packDesigner) return fromPack();
    return {editedFileName()};
}

}  // namespace puffmere
