// The packs in which a power is sold for coins, from data/Xmls/InApp/powerdetails.xml.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/powers.h"

namespace pugi {
class xml_node;
}

namespace puffmere {

struct PowerPack {
    int count = 0;
    int price = 0;
    // Percent, against the first pack; empty for none.
    std::string saving;
};

// A pack whose size or price is missing, garbled or not above 0 is not on sale.
using PowerPacks = std::array<std::optional<PowerPack>, 3>;

// The built-in price list, which also gives each booster's price before a level.
inline constexpr std::string_view powerPriceList = "Xmls/InApp/powerdetails";

// The list's element for a power; an empty node when it has none.
pugi::xml_node powerEntry(const pugi::xml_node& priceList, GameRewardType power);

PowerPacks readPowerPacks(const pugi::xml_node& priceList, GameRewardType power);
PowerPacks powerPacksOf(GameRewardType power);

// Pays, and adds and unlocks the power. False for a player who is short of coins.
[[nodiscard]] bool buyPowerPack(GameRewardType power, int count, int price);

}  // namespace puffmere
