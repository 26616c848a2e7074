// A player's whole progress as the device stores it: the saved files and the player's preferences. A run loads the
// profile and everything else of the player from these, so handing another player's in their place and starting a
// new run (replaceProfile in boot.h) leaves nothing of the one before.
#pragma once

#include <map>
#include <string>

#include "engine/storage/preferences.h"

namespace puffmere {

struct StoredProfile {
    // By file name; a file that is absent starts from its seed.
    std::map<std::string, std::string> files;
    std::map<std::string, engine::PreferenceStore::Value, std::less<>> preferences;

    bool operator==(const StoredProfile&) const = default;
};

// What is stored now, with whatever the preferences still had pending.
StoredProfile storedProfile();

// Puts `next` in the place of the stored progress, files and preferences alike, and keeps the device's own
// preferences (consent, sound and music, language). For between runs: the running game holds what it loaded.
void storeProfile(const StoredProfile& next);

}  // namespace puffmere
