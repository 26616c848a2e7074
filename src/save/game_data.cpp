/*
 * Holds the player's coins, flags and powers in two arrays and mirrors them to an XML file.
 * Loading lays the file over the seed, so read works on top of whatever the arrays already hold. A
 * first start also records the starting counts and gives back stock set aside earlier, before a
 * single save. Afterwards the setters change an array entry and write the whole document again.
 */
#include "save/game_data.h"

#include <algorithm>
#include <pugixml.hpp>

#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/arithmetic.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

// The position of a name is the value of its GameField, so the order must match the enum. The
// static_assert in read catches a missing name, not two that are swapped.
constexpr std::array fieldNames{"Coin",           "AnyInAppDone", "DoubleBalloonsInApp",
                                "ExtraTimeInApp", "RateUsDone",   "FBFirstLogin"};

}  // namespace

std::optional<GameField> gameFieldNamed(std::string_view name) {
    const auto found = std::ranges::find(fieldNames, name);
    if (found == fieldNames.end()) return std::nullopt;
    return static_cast<GameField>(found - fieldNames.begin());
}

// With no match the result is an empty node, whose attributes are empty too, so read can ask for
// them without a check of its own.
pugi::xml_node findPower(pugi::xml_node root, int id) {
    for (const pugi::xml_node power : root.children("Power")) {
        if (parseInt(power.attribute("id").value()) == id) return power;
    }
    return {};
}

GameData::GameData() : file_("GameData.dat", "Xmls/Data_xml/GameData") {}

void GameData::load() {
    // Whatever the file lacks keeps the seed's value.
    read(*file_.seed());
    const SavedFile::Contents contents = file_.load();
    const bool complete = read(*contents.document);
    const bool seeded = contents.seeded();
    if (!complete) engine::logWarning("the saved game data was incomplete and has been repaired");
    // The order matters: the default counts are taken while the powers still hold the seed's
    // numbers, before the returning stock replaces them.
    if (seeded) GetDefaultPowerCount();
    if (seeded) takeReturningStock();
    // The seed's coins are not the player's: where the cloud holds the balance, the next merge takes it back.
    if (seeded && prefs::NewAWSCoinsUpdate.get() == 1) prefs::CoinsLostInRestore.set(1);
    // This also writes the stock just taken back, since takeReturningStock changes only memory.
    if (seeded || !complete) save();
    profile().Coins = GetGameDataField(GameField::Coin);
}

void GameData::Delete_UserData() {
    read(*file_.seed());
    save();
}

// The arrays serve as the fallback, so the caller decides what a missing value means by what it
// read before. A false result still leaves every field usable.
bool GameData::read(const pugi::xml_document& document) {
    static_assert(fieldNames.size() == fieldCount);
    bool complete = true;
    // Every number here is a count or a flag, so one below 0 was edited or damaged, and is read as garbled.
    const auto take = [&complete](pugi::xml_attribute attribute, int whenMissing) {
        auto number = parseInt(attribute.value());
        if (number && *number < 0) number.reset();
        if (!number) complete = false;
        // A missing attribute keeps the present value, while a garbled one becomes 0: with 3 in
        // memory, no count gives 3 and a count of "-4" gives 0. Both mark the document incomplete.
        return attribute ? number.value_or(0) : whenMissing;
    };

    const pugi::xml_node root = document.document_element();
    for (size_t field = 0; field < fieldCount; ++field) {
        fields_[field] = take(root.child(fieldNames[field]).attribute("value"), fields_[field]);
    }
    for (const PowerInfo& info : powerTable) {
        const pugi::xml_node element = findPower(root, info.id());
        Power& power = powers_[powerIndex(info.type)];
        power.count = take(element.attribute("count"), power.count);
        // Only 1 unlocks. A status of 2 is a valid number, so it locks the power without making
        // the document incomplete.
        power.unlocked = take(element.attribute("status"), power.unlocked) == 1;
    }
    return complete;
}

bool GameData::save() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Resources");
    for (size_t field = 0; field < fieldCount; ++field) {
        root.append_child(fieldNames[field]).append_attribute("value") = fields_[field];
    }
    for (const PowerInfo& info : powerTable) {
        pugi::xml_node element = root.append_child("Power");
        element.append_attribute("id") = info.id();
        element.append_attribute("count") = getPowerCount(info.type);
        element.append_attribute("status") = getPowerStatus(info.type) ? 1 : 0;
    }
    return file_.save(document);
}

int GameData::GetGameDataField(GameField field) const { return fields_[static_cast<size_t>(field)]; }

void GameData::setGameDataField(GameField field, int value) {
    fields_[static_cast<size_t>(field)] = value;
    save();
}

// The index is checked by at, which throws std::out_of_range for one beyond the array. Loops over
// powerTable use plain indexing, as their types come from the table itself.
int GameData::getPowerCount(GameRewardType power) const { return powers_.at(powerIndex(power)).count; }

bool GameData::getPowerStatus(GameRewardType power) const { return powers_.at(powerIndex(power)).unlocked; }

void GameData::setPowerCount(GameRewardType power, int count, bool unlocked) {
    powers_.at(powerIndex(power)) = {count, unlocked};
    save();
}

void GameData::setPowerStatus(GameRewardType power, bool unlocked) {
    setPowerCount(power, getPowerCount(power), unlocked);
}

void GameData::addPower(GameRewardType power, int amount) {
    // Taking 5 from a stock of 3 gives -2, which is raised to 0.
    setPowerCount(power, std::max(0, saturatingAdd(getPowerCount(power), amount)), getPowerStatus(power));
}

void GameData::Update_Power_Status() {
    for (const PowerInfo& info : powerTable) {
        // Powers without a level of their own keep the lock they have.
        if (!info.unlockedAboveLevel) continue;
        // The comparison is strict: a power with 6 here is still locked when the last unlocked
        // level is 6 and opens at 7.
        powers_[powerIndex(info.type)].unlocked = profile().LastUnlockedLevel > *info.unlockedAboveLevel;
    }
    save();
    // Raised after the loop and the save, so a listener finds all the locks settled, and a change
    // it makes through setPowerStatus is not overwritten by this pass.
    OnPowerStatusUpdated.raise();
}

void GameData::GetDefaultPowerCount() const {
    for (const PowerInfo& info : powerTable) {
        if (!info.defaultCountKey.empty()) engine::preferences().set(info.defaultCountKey, getPowerCount(info.type));
    }
}

// takeReturningStock reads this same layout of id, count and lock, so the two must change
// together.
std::string GameData::powerStock() const {
    std::string stock;
    for (const PowerInfo& info : powerTable) {
        if (!stock.empty()) stock += ',';
        stock += fmt::format("{}:{}:{}", info.id(), getPowerCount(info.type), getPowerStatus(info.type) ? 1 : 0);
    }
    return stock;
}

void GameData::takeReturningStock() {
    if (!prefs::ReturningPowerStock.exists()) return;
    for (const std::string& entry : split(prefs::ReturningPowerStock.get(), ',')) {
        const std::vector<std::string> parts = split(entry, ':');
        const auto power = parts.size() == 3 ? powerWithId(parseInt(parts[0]).value_or(0)) : std::nullopt;
        const auto count = parts.size() == 3 ? parseInt(parts[1]) : std::nullopt;
        // A bad entry is dropped alone: in "7:x:1,9:3:0" the first is skipped and the second still
        // counts.
        if (!power || !count || *count < 0) continue;
        // The stock replaces the count and does not add to it: 2 from the seed and 5 in the stock
        // leave 5.
        powers_[powerIndex(*power)] = {*count, parts[2] == "1"};
    }
    prefs::ReturningPowerStock.erase();
}

}  // namespace puffmere
