// The built-in table of the level tournaments' bands and slots (data/TournamentSlots.xml), which the game chooses
// from and the level build makes documents for.
#pragma once

#include <string_view>
#include <vector>

#include "tournaments/slot_choice.h"

namespace puffmere {

// A band or slot that does not read is left out; a text that is no table gives none.
std::vector<TournamentLevelSlots> parseSlotTable(std::string_view xml);

}  // namespace puffmere
