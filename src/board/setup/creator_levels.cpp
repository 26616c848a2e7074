/*
 * Finds the document of a creator build's level in one of three places, leaving the text empty if
 * it is not there. The local path goes first, then the pack if the current user is packDesigner,
 * and the test server serves the rest. creatorLevel cannot wait for an answer, so
 * fetchFromTestServer must finish before it and leave the text in fetched.
 */
#include "board/setup/creator_levels.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "core/constants.h"
#include "core/game_editor.h"
#include "core/profile.h"
#include "core/settings.h"
#include "core/xml_parser.h"
#include "level/level_pack.h"
#include "platform/http.h"

namespace puffmere {
namespace {

constexpr std::string_view packDesigner = "Res";

// The server's last answer for each address.
std::map<std::string, std::optional<std::string>> fetched;
const StartsOver fetchedStartsOver{[] { fetched.clear(); }};

// A level type outside this list is dropped: level 12 gives Level-12_H.xml for _H, but
// Level-12.xml for an unknown type.
std::string editedFileName() {
    constexpr std::array<std::string_view, 5> suffixes{"_SPL", "_1", "_M", "_MP", "_H"};
    const bool hasSuffix = std::ranges::count(suffixes, GameEditor::LevelType) > 0;
    return fmt::format("Level-{}{}.xml", session().levelName, hasSuffix ? GameEditor::LevelType : "");
}

std::string testServerUrl() {
    return fmt::format("{}/{}/{}", settings().host("serverPath"), percentEncode(GameEditor::currentUser),
                       editedFileName());
}

ChosenLevel fromDataFolder() {
    const std::string fileName = editedFileName();
    const XmlDocument document = XMLParser::ParseXML(fileName, FileLocation::PersistantResource);
    return {fileName, document ? XMLParser::toText(*document) : std::nullopt};
}

ChosenLevel fromPack() {
    const std::string name = fmt::format("Level-{}", session().levelName);
    if (auto alternate = LoadNormalLevel(name + "_1")) return {name + "_1.xml", std::move(alternate)};
    return {name + ".xml", LoadNormalLevel(name)};
}

}  // namespace

ChosenLevel creatorLevel() {
    if (GameEditor::localPath) return fromDataFolder();
    if (GameEditor::currentUser == packDesigner) return fromPack();
    // An address that was never fetched gets an empty entry here, so its level counts as absent.
    return {editedFileName(), fetched[testServerUrl()]};
}

// Has to agree with the order of cases in creatorLevel, or a level would be looked up without
// having been fetched.
bool usesTestServer() {
    return GameEditor::withCreator && !GameEditor::localPath && GameEditor::currentUser != packDesigner;
}

engine::Routine fetchFromTestServer() {
    const std::string url = testServerUrl();
    const auto answered = std::make_shared<bool>(false);  // the answer may outlive this routine
    http().send({url}, [url, answered](const HttpResponse& response) {
        // A failed request also replaces an earlier answer, so an old text is not played in its
        // place.
        fetched[url] = response.ok() ? std::optional(response.body) : std::nullopt;
        *answered = true;
    });
    co_await engine::until([answered] { return *answered; });
}

}  // namespace puffmere
