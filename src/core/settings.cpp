/*
 * Parses the settings document into one shared object and answers lookups by name from it. A
 * missing document or a key of the wrong length throws, while other absent entries fall back to
 * defaults, so callers must expect empty strings.
 */
#include "core/settings.h"

#include <stdexcept>

#include "core/xml_parser.h"
#include "engine/storage/cipher.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

constexpr std::size_t mostLevelDesigners = 8;

MarketData readMarket(pugi::xml_node node) {
    // A market without ISFACEBOOKAVAILABLE counts as having it, whereas an absent
    // EnableFacebookFriendList reads as false.
    return {
        .FBAPPKEY = node.attribute("FBAPPKEY").value(),
        .FBSTORELINK = node.attribute("FBSTORELINK").value(),
        .EnableFacebookFriendList = node.attribute("EnableFacebookFriendList").as_bool(),
        .ISFACEBOOKAVAILABLE = node.attribute("ISFACEBOOKAVAILABLE").as_bool(true),
        .REVIEWURL = node.attribute("REVIEWURL").value(),
        .MOREAPPSURL = node.attribute("MOREAPPSURL").value(),
        .CURRENTVERSION = node.attribute("CURRENTVERSION").as_int(),
    };
}

Settings readSettings() {
    const XmlDocument document = XMLParser::ParseXML("settings", FileLocation::ApplicationResource);
    if (!document) throw std::runtime_error("data/settings.xml is missing or malformed");
    const pugi::xml_node root = document->document_element();

    Settings result;
    result.cipherKey = root.child("cipher").attribute("key").value();
    // An absent cipher element or attribute reads as an empty string, so this length check catches
    // that too.
    if (result.cipherKey.size() != engine::cipher::aes256KeySize) {
        throw std::runtime_error("the cipher key in data/settings.xml must have 32 characters");
    }
    // Emplacing keeps the first entry when a name occurs twice; markets and advert units below
    // behave the same way.
    for (const pugi::xml_node host : root.children("host")) {
        result.hosts.emplace(host.attribute("name").value(), host.attribute("url").value());
    }
    result.currentPlatformIndex =
        TryParseInt(root.child("UtilityPackData").attribute("currentPlatformIndex").value(), -1);
    for (const pugi::xml_node market : root.children("market")) {
        result.markets.emplace(market.attribute("name").value(), readMarket(market));
    }
    result.editorUnlockCode = root.child("editor").attribute("unlockCode").value();
    for (const pugi::xml_node designer : root.child("editor").children("designer")) {
        // The limit counts accepted folders, not elements: with nine designers of which the second
        // has no folder, the other eight are all kept.
        if (result.levelDesigners.size() == mostLevelDesigners) break;
        const std::string folder = designer.attribute("folder").value();
        if (folder.empty()) continue;
        // The folder stands in for the label only when that attribute is absent; a label present
        // but empty stays empty.
        result.levelDesigners.push_back({designer.attribute("label").as_string(folder.c_str()), folder});
    }
    for (const pugi::xml_node unit : root.children("adUnit")) {
        result.adUnits.emplace(unit.attribute("name").value(),
                               AdUnitIds{unit.attribute("test").value(), unit.attribute("live").value()});
    }
    return result;
}

}  // namespace

std::string Settings::host(std::string_view name) const {
    const auto found = hosts.find(name);
    return found == hosts.end() ? "" : found->second;
}

AdUnitIds Settings::adUnit(std::string_view name) const {
    const auto found = adUnits.find(name);
    // An unknown name gives a pair of empty ids, not an error.
    return found == adUnits.end() ? AdUnitIds{} : found->second;
}

const Settings& settings() {
    // Read again by a new process-wide run, which may have another content folder.
    static PerRun<Settings> loaded(readSettings, Reach::Process);
    return *loaded;
}

}  // namespace puffmere
