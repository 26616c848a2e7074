/*
 * Loads and stores each document as XML text under its own preference key. ConnectXml falls back
 * on a seed and stores it, for GameData also recording the seed's power counts as preferences.
 * CommitXml replaces the text and saves the store.
 */
#include "save/preference_document.h"

#include <array>

#include "core/powers.h"
#include "engine/storage/preferences.h"
#include "save/game_data.h"
#include "save/saved_file.h"

namespace puffmere {
namespace {

struct Place {
    const char* key;
    const char* seed;
};

const Place& placeOf(PreferenceDocument which) {
    // Rows stand in the enum's order, since placeOf indexes by its value: Achievements is 2 and
    // gets "AchivementDetails". Text already stored is found only under these spellings.
    static constexpr std::array<Place, 5> places{{
        {"LevelData", "Xmls/Data_xml/LevelData"},
        {"PurchaseDetails", "Xmls/InApp/PurchaseDetails"},
        {"AchivementDetails", "Xmls/Data_xml/achievementsManager"},
        {"GameData", "Xmls/Data_xml/GameData"},
        {"FacebookData", "Xmls/Data_xml/FacebookData"},
    }};
    return places.at(static_cast<size_t>(which));
}

void rememberDefaultPowerCounts(pugi::xml_node root) {
    for (const PowerInfo& info : powerTable) {
        if (info.defaultCountKey.empty()) continue;
        const pugi::xml_node power = findPower(root, info.id());
        engine::preferences().set(info.defaultCountKey, power.attribute("count").as_int());
    }
}

}  // namespace

XmlDocument ConnectXml(PreferenceDocument which) {
    const engine::StringPref stored{placeOf(which).key};
    if (XmlDocument document = XMLParser::parseText(stored.get())) return document;

    XmlDocument seed = loadSeed(placeOf(which).seed);
    stored.set(XMLParser::toText(*seed).value_or(""));
    // Runs only when the seed is taken, so the defaults never come from a stored document.
    if (which == PreferenceDocument::GameData) rememberDefaultPowerCounts(seed->document_element());
    return seed;
}

bool CommitXml(PreferenceDocument which, const pugi::xml_document& document) {
    const std::optional<std::string> text = XMLParser::toText(document);
    if (!text) return false;
    engine::preferences().set(placeOf(which).key, *text);
    return engine::preferences().save();
}

}  // namespace puffmere
