// Whether the player must update the game, and the coins that are promised for doing so.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/version.h"

namespace puffmere {

// Major, minor and patch, which compare in that order.
using Version = std::array<int, 3>;

// Nothing for fewer than three pieces. A piece that is no number counts as 0.
std::optional<Version> parseVersion(std::string_view text);
// Any number of pieces: a missing one, or one that is no number, counts as 0, so "1.10" is newer than "1.9".
Version versionOf(std::string_view text);

struct UpdateDemand {
    // 0.0.0 when none is required.
    Version required{};
    int coins = 0;
};

// From "1.4.2-50". A version that begins with 0 requires nothing, so "0-0" will do.
std::optional<UpdateDemand> parseUpdateDemand(std::string_view text);

// Notes what the operators demand, and pays the coins to a player who has updated since pressing the button.
void CheckForForceUpdate(std::string_view demand, std::string_view runningVersion = engine::appVersion());
// The player has set off to the store, with coins promised or no other choice.
void noteUpdatePressed(std::string_view runningVersion = engine::appVersion());

// The store's own update flow, which this game leaves alone: the prompt sends the player to the store page instead.
struct InAppUpdateController {
    static void StartInAppUpdateFlow() {}
};

}  // namespace puffmere
