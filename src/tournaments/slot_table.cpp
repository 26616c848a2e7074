/*
 * Turns the slot table's XML text into band rows. parseSlotTable walks the Band elements, then
 * their Slot and Levels children, and uses difficultyOf and kindOf to turn names into enum values.
 * A missing attribute reads as 0 or as empty text in pugixml, so the checks on ids and kinds also
 * drop elements that lack them.
 */
#include "tournaments/slot_table.h"

#include <array>
#include <utility>

#include <pugixml.hpp>

#include "engine/storage/xml_text.h"

namespace puffmere {
namespace {

constexpr std::array<std::pair<std::string_view, LevelDifficulty>, 6> difficulties{{
    {"Easy", LevelDifficulty::Easy},
    {"EasyMedium", LevelDifficulty::EasyMedium},
    {"Medium", LevelDifficulty::Medium},
    {"MediumPlus", LevelDifficulty::MediumPlus},
    {"Hard", LevelDifficulty::Hard},
    {"Special", LevelDifficulty::Special},
}};

// An unknown name gives NotDefined, and the caller keeps that level entry; a slot is dropped for
// its id or kind alone.
LevelDifficulty difficultyOf(std::string_view name) {
    for (const auto& [known, difficulty] : difficulties)
        if (known == name) return difficulty;
    return LevelDifficulty::NotDefined;
}

TournamentTypes kindOf(std::string_view name) {
    for (const TournamentTypes type : {TournamentTypes::Level_5, TournamentTypes::Level_10})
        if (tournamentName(type) == name) return type;
    return TournamentTypes::None;
}

}  // namespace

std::vector<TournamentLevelSlots> parseSlotTable(std::string_view xml) {
    pugi::xml_document document;
    if (!engine::loadXml(document, xml)) return {};
    std::vector<TournamentLevelSlots> table;
    // Without a TournamentSlots root, child() gives a null node that has no children, so the loop
    // does not run and the table stays empty.
    for (const pugi::xml_node band : document.child("TournamentSlots").children("Band")) {
        TournamentLevelSlots row{.seqId = band.attribute("seqId").as_int(),
                                 .userProgress_Min = band.attribute("userProgress_Min").as_int(),
                                 .userProgress_Max = band.attribute("userProgress_Max").as_int(),
                                 .lstSlotDetails = {}};
        if (row.seqId < 1) continue;
        for (const pugi::xml_node slot : band.children("Slot")) {
            LevelSlotsDetails details;
            details.slotId = slot.attribute("slotId").as_int();
            details.tournamentType = kindOf(slot.attribute("tournamentType").as_string());
            details.totalLevels = details.tournamentType == TournamentTypes::Level_5 ? 5 : 10;
            if (details.slotId < 1 || details.tournamentType == TournamentTypes::None) continue;
            for (const pugi::xml_node levels : slot.children("Levels"))
                details.lstLevelDifficulties.push_back(
                    {levels.text().as_string(), difficultyOf(levels.attribute("levelDifficulty").as_string())});
            row.lstSlotDetails.push_back(std::move(details));
        }
        // A band whose slots were all dropped is still added, with an empty slot list.
        table.push_back(std::move(row));
    }
    return table;
}

}  // namespace puffmere
