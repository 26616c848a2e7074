/*
 * Compares the running version with the operators' demand and rewards an update. noteUpdatePressed
 * stores the version at the press, and CheckForForceUpdate looks for that note, pays if the
 * version has risen since, and removes it.
 */
#include "services/game_update.h"

#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"

namespace puffmere {
namespace {

const IntPref updatePressed{"DoAllowForceFullyUpdate"};
const StringPref versionAtPress{"DoAllowForceFullyUpdateVersion"};

}  // namespace

std::optional<Version> parseVersion(std::string_view text) {
    const std::vector<std::string> pieces = split(text, '.');
    if (pieces.size() < 3) return std::nullopt;
    return Version{TryParseInt(pieces[0]), TryParseInt(pieces[1]), TryParseInt(pieces[2])};
}

Version versionOf(std::string_view text) {
    const std::vector<std::string> pieces = split(text, '.');
    Version version{};
    for (size_t at = 0; at < std::min(pieces.size(), version.size()); ++at) version[at] = TryParseInt(pieces[at]);
    return version;
}

std::optional<UpdateDemand> parseUpdateDemand(std::string_view text) {
    const std::vector<std::string> pieces = split(text, '-');
    if (pieces.size() < 2) return std::nullopt;
    // A leading 0 skips the three-piece rule: "0-50" requires 0.0.0 and still carries 50 coins.
    const bool requiresVersion = TryParseInt(split(pieces[0], '.').front()) > 0;
    const std::optional<Version> required = requiresVersion ? parseVersion(pieces[0]) : Version{};
    if (!required) return std::nullopt;
    return UpdateDemand{*required, TryParseInt(pieces[1])};
}

void CheckForForceUpdate(std::string_view demandText, std::string_view runningVersion) {
    const std::optional<UpdateDemand> demand = parseUpdateDemand(demandText);
    const std::optional<Version> running = parseVersion(runningVersion);
    if (!demand || !running) return;

    GameDataManager& data = gameData();
    data.DoAllowForceFullyUpdateCoins = demand->coins;
    // Arrays compare piece by piece as numbers, so 1.9.0 is below 1.10.0. The flag is only raised
    // here, not cleared.
    if (*running < demand->required) data.DoAllowForceFullyUpdate = true;

    // Pressed at 1.4.1 and now running 1.4.2 counts as updated; still at 1.4.1 does not. A stored
    // version that cannot be read counts as 0.0.0.
    const bool hasUpdated = updatePressed.exists() && *running > parseVersion(versionAtPress.get()).value_or(Version{});
    if (data.DoAllowForceFullyUpdate || !hasUpdated) return;
    const engine::FileBatch together;
    // Removing the note makes the reward a single one, and it goes even when the demand carries no
    // coins.
    updatePressed.erase();
    versionAtPress.erase();
    if (demand->coins > 0) data.UpdateCollectedRewards(GameRewardType::Coin, demand->coins);
    preferences().save();
}

void noteUpdatePressed(std::string_view runningVersion) {
    updatePressed.set(1);
    versionAtPress.set(std::string(runningVersion));
    // An update may well end the game without warning.
    preferences().save();
}

}  // namespace puffmere
