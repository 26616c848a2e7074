#include "save/stored_profile.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"

namespace puffmere {
namespace {

// The player's files, as the saved-data documentation lists them.
constexpr std::array<std::string_view, 7> playerFiles{"LevelData.dat", "SpecialModeLevels.dat", "EventLevels.dat",
                                                      "GameData.dat",  "PurchaseDetails.dat",   "FacebookData.dat",
                                                      "SpotAdData.xml"};

// What belongs to the device and not to whoever plays on it.
constexpr std::array<std::string_view, 5> deviceKeys{"GDPRComply", "isSoundEnabled", "isMusicEnabled",
                                                     "LastSelectedLanguage", "UserHasChangedLanguage"};

bool isDevicesOwn(std::string_view key) { return std::ranges::find(deviceKeys, key) != deviceKeys.end(); }

}  // namespace

StoredProfile storedProfile() {
    preferences().save();
    StoredProfile profile;
    for (const std::string_view name : playerFiles)
        if (auto bytes = readFile(dataFolder() / name)) profile.files.emplace(name, std::move(*bytes));
    for (const auto& [key, value] : preferences().all())
        if (!isDevicesOwn(key)) profile.preferences.emplace(key, value);
    return profile;
}

void storeProfile(const StoredProfile& next) {
    // One batch: a program killed in the middle finds the profile before or the next one whole, never the files of
    // one with the preferences (and so the ids and accounts) of the other.
    FileBatch together;
    for (const auto& [name, bytes] : next.files)
        if (!replaceKeptFile(dataFolder() / name, bytes)) logWarning("could not store {} of another profile", name);
    // A file that the next profile lacks goes with its copy, which would otherwise stand in for it.
    for (const std::string_view name : playerFiles) {
        if (next.files.contains(std::string(name))) continue;
        const std::filesystem::path file = dataFolder() / name;
        if (!removeFile(file) || !removeFile(copyOf(file)))
            logWarning("could not remove {} of the profile before", name);
    }

    PreferenceStore& store = preferences();
    std::vector<std::string> leaving;
    for (const auto& [key, value] : store.all())
        if (!isDevicesOwn(key) && !next.preferences.contains(key)) leaving.push_back(key);
    for (const std::string& key : leaving) store.erase(key);
    for (const auto& [key, value] : next.preferences)
        if (!isDevicesOwn(key)) store.set(key, value);
    store.save();
    if (!together.commit()) logWarning("the next profile is not stored whole yet");
}

}  // namespace puffmere
