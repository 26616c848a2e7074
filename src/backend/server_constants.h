// The server's constants: a handful of settings that the operators change without a release. The whole table is read
// at each cloud session and every row acts as it arrives; the game never writes it.
#pragma once

#include <string_view>

#include "backend/records/cloud_road.h"
#include "platform/attribute_value.h"

namespace puffmere {

// Reads every page of "pf_constants_data" and applies each row. A failed page ends the reading quietly, with what
// came before it applied.
void GetAllConstantsValues(CloudRoad road = gameRoad());
// One row, by its name; a name that the game does not know does nothing.
void FillPFConstantsData(const Item& row);
// Loads the one row "ThemeSale_Count". Nothing calls it.
void GetThemeSalePopupShowCount();

// When the store's version is newer than the running game's, the update prompt is due and OnUpdateAvailable is
// raised. Versions compare number by number.
void CheckForGameUpdate(std::string_view storeVersion, std::string_view runningVersion);

}  // namespace puffmere
